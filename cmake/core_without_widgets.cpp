// Linked with every object of velantry_core and nothing of Qt Widgets (see CMakeLists.txt): the link
// fails if any of them needs a widget.
int main() {
    return 0;
}
