#pragma once

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;
class URLButton;

// The about box: the logo, the program's name with its version, the copyright notice and a link to the
// product's web page. Every opening builds a new box; OK, Return or the close box closes it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // Shows the about box modally (the shared instance: the open box is raised, or a new one shown).
    static void ShowModal();
    // The open about box, or null.
    static frmAbout* Existing();

    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    QWidget* RoundRectangle1() const;
    QLabel* Program_Version() const;
    QLabel* Copyright() const;
    URLButton* WebLink() const;
    QLabel* Logo() const;
    QPushButton* OK() const;
    QFrame* Separator1() const;

    void Program_Version_Open();
    void OK_Action();

    // The logo "icon_128.jpg" from the Resources folder; loaded once it can be, tried again at each call
    // while it cannot. A null image when missing or unreadable.
    static QImage icon_128();
};
