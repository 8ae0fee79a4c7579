#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// "Client E-mail Mailing List": the names and e-mail addresses of every client with an address, as one
// list the user can copy to the clipboard or hand to the mail program as a new message. Reads the data set
// and changes nothing.
class frmEmailList : public QDialog {
    Q_OBJECT
public:
    // The open instance, or a new one (which builds the list from the data set of that moment).
    static frmEmailList* Instance();
    // Builds a new instance over the active window, shows it modally and ends it when it closes.
    static void ShowModal();
    ~frmEmailList() override;

    QString EmailList; // the list as built

    QGroupBox* GroupBox1() const;
    QPushButton* CopyToClipboard() const;
    QPushButton* EmailTo() const;
    QPushButton* Close() const;
    QPushButton* cmdHelp() const;
    QPlainTextEdit* txtEmails() const;

    void CopyToClipboard_Action();
    void EmailTo_Action();
    void Close_Action();
    void cmdHelp_Action();
    void txtEmails_Open();

private:
    explicit frmEmailList(QWidget* parent);
    static frmEmailList* Make(QWidget* parent);
    void buildControls();
};
