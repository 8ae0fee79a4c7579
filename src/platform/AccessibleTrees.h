#pragma once

// Keeps what Qt 6.4 hands an assistive tool (a screen reader) for the rows of a tree view sound, for every
// tree view of the program: the file dialog's detailed view and the test lists (QTreeWidget).
//
//     Velantry::Velantry(...) { platform::MendAccessibleTrees(); } // once, after the application object
//
// The trap: a tree view's accessible interface (QAccessibleTree) makes a new cell interface every time a
// tool asks for one of its rows, and keeps none of them: Qt's cache of interfaces holds each until the
// application ends. A cell holds a persistent index of its row, which it takes from the rows the view has
// laid out. After its model inserts, moves or sorts rows, a view lays them out again only later (a hidden
// view, like the file dialog's detailed view while its list shows, not before it shows again), and until
// then a cell made for a row holds that row's old position: an index that its model does not know. A later
// sort moves it onto the position of the same entry's own index (a cell of the list beside it), the model's
// table of persistent indexes then has two of the same position, and when the first of them goes, the model
// forgets both. When the model ends with its dialog it leaves the forgotten one pointing at it, and the
// application's end, which deletes the cell, reads the model's freed memory (SIGSEGV at quit).
//
// So, while accessibility is in use (and for every tree view at once when it comes into use), a tree view
// lays out its rows as soon as its model has changed them, and no cell can be made for a position that has
// passed; and when a tree view goes, the cells it left are deleted from the cache with it. The cells of a
// tree view that stays (the main window's test list) stay until the application ends, as Qt keeps them.
namespace platform {

// Watches every tree view of the application from now on (each once, however often this is called). Call
// it after the QApplication exists, before the first window is made.
void MendAccessibleTrees();

} // namespace platform
