#pragma once

#include "records/SubjectData.h"

#include <QDialog>
#include <memory>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// The "Import Clients" window: lists the clients of an import file (Module1::tmpSubjectList) that are
// not already stored as they are, marked by how they match the stored clients, and merges the checked
// ones into the data set. It changes the data set in memory only; the main window saves afterwards.
class ImportSubjects : public QDialog {
    Q_OBJECT
public:
    // The one open instance, or a new one. Creating it classifies and lists the imported clients.
    static ImportSubjects* Instance();
    // Builds the instance over the active window, shows it modally and ends it when it closes.
    static void ShowModal();
    ~ImportSubjects() override;

    // The listed imported clients, in row order: row r stands for ImpSubjectList[r].
    std::vector<std::shared_ptr<SubjectData>> ImpSubjectList;
    qint64 ImpNumSubjects() const { return static_cast<qint64>(ImpSubjectList.size()); }

    QGroupBox* GroupBox2() const;
    QLabel* StaticText1() const;
    QLabel* StaticText2() const;
    QLabel* StaticText3() const;
    QFrame* Separator1() const;
    QFrame* Separator2() const;
    QGroupBox* GroupBox1() const;
    QListWidget* Subject_List() const;
    QPushButton* SelAll() const;
    QPushButton* SelNone() const;
    QPushButton* SelDefault() const;
    QLabel* StaticText4() const;
    QPushButton* Begin() const;
    QPushButton* Cancel() const;
    QTimer* Timer1() const;
    QLabel* StaticText5() const;
    QPushButton* cmdHelp() const;

    void Subject_List_Open();
    void SelAll_Action();
    void SelNone_Action();
    void SelDefault_Action();
    void Begin_Action();
    void Cancel_Action();
    void Timer1_Action();
    void cmdHelp_Action();

    // The window's close box does what "Cancel" does; Escape does nothing.
    void reject() override;

protected:
private:
    explicit ImportSubjects(QWidget* parent);
    void buildControls();
};
