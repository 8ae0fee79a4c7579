// Reports how long the contact list takes at 1,000 and 10,000 clients: building the page, writing it to
// the temporary folder, and the window's preview of it; and how long the mailing list takes at 10,000
// clients. Beside each, a bare baseline measured in the same run that shares none of the program's code:
// the same number of table rows joined from one fixed text, the same bytes written with QFile, the whole
// page loaded into a bare QTextBrowser, and 10,000 fixed entries joined. Runs offscreen in a temporary
// home folder.
#include "pages/ReportFiles.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "records/FileTypes.h"
#include "records/Module1.h"
#include "reports/MailingList.h"
#include "reports/frmPrintContactInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <cstdio>

namespace {

// Builds count clients with three tests each; the generator picks only names, house numbers and
// test dates, so one seed always gives one data set.
std::vector<std::shared_ptr<SubjectData>> makeClients(int count, QRandomGenerator& random) {
    static const char* first[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Finn", "Gus", "Hal", "Ida", "Jo"};
    static const char* last[] = {"Lee",   "Ray",   "Moss", "Hart", "Vance",
                                 "Quill", "Oakes", "Pike", "Nash", "Kerr"};
    std::vector<std::shared_ptr<SubjectData>> clients;
    clients.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto c = std::make_shared<SubjectData>();
        // The index makes each first name unique, such as Dee42, while last names repeat among
        // ten.
        c->FName = QString::fromLatin1(first[random.bounded(10)]) + QString::number(i);
        c->LName = QString::fromLatin1(last[random.bounded(10)]);
        c->Email = c->FName.toLower() + QStringLiteral("@example.org");
        c->Address1 = QString::number(random.bounded(999)) + QStringLiteral(" Main St");
        c->AddressCity = QStringLiteral("Dover");
        c->AddressState = QStringLiteral("DE");
        c->AddressZip = QStringLiteral("19901");
        c->Phone1 = QStringLiteral("555-0100");
        // Every third client from index 0 gets a second phone: 334 of 1,000 clients, 3,334 of
        // 10,000.
        if (i % 3 == 0)
            c->Phone2 = QStringLiteral("555-0101");
        for (int t = 0; t < 3; ++t) {
            auto test = std::make_shared<TestData>();
            // Tests differ only in date, within 1,500 days from 1 January 2020, all at 9:00.
            test->TDate = QDateTime(QDate(2020, 1, 1).addDays(random.bounded(1500)), QTime(9, 0));
            c->Tests.push_back(test);
        }
        clients.push_back(c);
    }
    return clients;
}

// Reads the running timer without stopping it, so each step restarts the timer before its own
// timing.
double msSince(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Figures {
    double sortMs = 0, buildMs = 0, writeMs = 0, previewMs = 0; // the window's steps
    double baseBuildMs = 0, baseWriteMs = 0, basePreviewMs = 0; // the bare baselines
    qint64 bytes = 0;
};

// Seeded with 777 plus count, so each size gets the same clients on every run.
Figures measureContactList(int count) {
    QRandomGenerator random(777u + static_cast<quint32>(count));
    Module1::ResetState();
    Module1::Subjects = makeClients(count, random);
    Figures f;
    frmPrintContactInfo* window = frmPrintContactInfo::Instance();
    window->show();
    // Pending events run before any timing, and TempTimer is stopped so it cannot fire inside the
    // timed steps.
    QApplication::processEvents();
    window->TempTimer()->stop();

    QElapsedTimer timer;
    timer.start();
    window->SortClients(false);
    f.sortMs = msSince(timer);
    const int builds = 5;
    timer.restart();
    for (int k = 0; k < builds; ++k)
        window->ShowResults();
    // The mean of five ShowResults calls; HTMLString then holds the last page built, which the
    // write and the baselines use.
    f.buildMs = msSince(timer) / builds;
    const QString path = window->TemporaryPagePath();
    timer.restart();
    ReportFiles::WritePage(path, window->HTMLString);
    f.writeMs = msSince(timer);
    timer.restart();
    window->MakeHTML(); // writes again and loads the preview
    // Lets the preview's queued work finish inside the timing.
    QApplication::processEvents();
    // MakeHTML also writes the page, so the separate write time is subtracted: 40 ms in all with a
    // 6 ms write gives a preview of 34 ms.
    f.previewMs = msSince(timer) - f.writeMs;
    f.bytes = QFileInfo(path).size();

    // Baselines: rows of one fixed text, the same bytes written plainly, the page in a bare view.
    const QString row =
        QStringLiteral("<tr>\n<td>Name</td>\n<td>Address</td>\n<td>E-mail</td>\n<td>Phones</td>\n</tr>\n");
    timer.restart();
    QString plain;
    // One fixed row appended count times, to match the page's number of rows.
    for (int i = 0; i < count; ++i)
        plain += row;
    f.baseBuildMs = msSince(timer);
    // Encoded before the timer restarts, so only opening, writing and closing the file are timed;
    // the block closes the file before the time is read.
    const QByteArray bytes = window->HTMLString.toUtf8();
    timer.restart();
    {
        QFile file(path + QStringLiteral(".base"));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    f.baseWriteMs = msSince(timer);
    QTextBrowser bare;
    bare.resize(744, 410);
    bare.show();
    timer.restart();
    // The bare view, already shown before the timer started, loads the very file MakeHTML wrote.
    bare.setSource(QUrl::fromLocalFile(path));
    QApplication::processEvents();
    f.basePreviewMs = msSince(timer);
    QFile::remove(path + QStringLiteral(".base"));
    window->close();
    // Closing and deleting here means each measure call starts without the window of the one
    // before.
    delete window;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    // HOME, TMPDIR and XDG_RUNTIME_DIR all point into the temporary folder, set before
    // QApplication is built.
    qputenv("TMPDIR", home.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    FileTypes::_Initialize();
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Harrowkin"));
    QCoreApplication::setApplicationName(QStringLiteral("Velantry"));
    platform::SetMessageBoxHandler(
        [](const platform::MessageBoxCall& call) { return platform::DefaultAnswer(call.style); });
    // The templates of the source tree, in a contents folder of the run's own.
    const QString contents = home.filePath(QStringLiteral("contents"));
    QDir().mkpath(contents + QStringLiteral("/Resources"));
    // VELANTRY_SOURCE_DIR comes from the build; only the contact list template is copied, and the
    // Contents override makes the program read it from here.
    QFile::copy(QStringLiteral(VELANTRY_SOURCE_DIR "/resources/Resources/Velantry Contact Info Printout.htm"),
                contents + QStringLiteral("/Resources/Velantry Contact Info Printout.htm"));
    platform::Paths::SetOverride(platform::Paths::Location::Contents, contents);

    measureContactList(1000); // warm-up
    const Figures small = measureContactList(1000);
    const Figures large = measureContactList(10000);
    std::printf("contact list (sort by date, default columns)\n");
    std::printf("%8s %10s %10s %11s %11s %12s | %11s %11s %13s\n", "clients", "page (KB)", "sort (ms)",
                "build (ms)", "write (ms)", "preview (ms)", "base build", "base write", "bare preview");
    for (const auto& [count, f] : {std::pair{1000, small}, std::pair{10000, large}})
        std::printf("%8d %10.0f %10.2f %11.2f %11.2f %12.2f | %11.2f %11.2f %13.2f\n", count,
                    static_cast<double>(f.bytes) / 1024.0, f.sortMs, f.buildMs, f.writeMs, f.previewMs,
                    f.baseBuildMs, f.baseWriteMs, f.basePreviewMs);
    // Each total sums the window's four steps; with ten times the clients, 12 allows slightly
    // worse than linear growth.
    const double smallTotal = small.sortMs + small.buildMs + small.writeMs + small.previewMs;
    const double largeTotal = large.sortMs + large.buildMs + large.writeMs + large.previewMs;
    std::printf("sort + build + write + preview 10,000 / 1,000: %.2f (target at most 12)\n",
                largeTotal / smallTotal);
    std::printf("sort 10,000 / 1,000: %.2f, build 10,000 / 1,000: %.2f, write 10,000 / 1,000: %.2f\n",
                large.sortMs / small.sortMs, large.buildMs / small.buildMs, large.writeMs / small.writeMs);
    std::printf("preview at 10,000: %.0f ms (the bare view takes %.0f ms for the whole page)\n",
                large.previewMs, large.basePreviewMs);

    QRandomGenerator random(99u);
    // Built before the timer starts, so only list building is timed.
    const auto clients = makeClients(10000, random);
    QElapsedTimer timer;
    timer.start();
    const int rounds = 20;
    qsizetype size = 0;
    for (int k = 0; k < rounds; ++k)
        size +=
            MailingList::BuildEmailList(clients).size() + MailingList::MailtoUrl(QString()).toString().size();
    const double listMs = msSince(timer) / rounds;
    timer.restart();
    QString url;
    for (int k = 0; k < rounds; ++k)
        url = MailingList::MailtoUrl(MailingList::BuildEmailList(clients)).toString(QUrl::FullyEncoded);
    const double urlMs = msSince(timer) / rounds;
    timer.restart();
    // Each entry has 28 characters, so a round's string reaches 10,000 x 28 + 9,999 x 2 = 299,998
    // characters.
    for (int k = 0; k < rounds; ++k) {
        QString plain;
        for (int i = 0; i < 10000; ++i) {
            if (!plain.isEmpty())
                plain += QStringLiteral(", ");
            plain += QStringLiteral("Ann Lee <ann123@example.org>");
        }
        size += plain.size();
    }
    const double baseListMs = msSince(timer) / rounds;
    std::printf(
        "mailing list at 10,000 clients: list %.2f ms, list and mailto link %.2f ms (%lld characters); "
        "bare join %.2f ms; list / bare %.2f\n",
        listMs, urlMs, static_cast<long long>(url.size()), baseListMs, listMs / baseListMs);
    // size collects the lengths from all three loops, and the exit code depends only on it.
    return size > 0 ? 0 : 1;
}
