/*
 * Drives the main window and its dialogs by the names of their controls, with a FakeDatabase,
 * ScriptedMessageBox and FixedClock standing in for the server, boxes and clock. NewWindow builds
 * frmMain with a connection factory that runs on the worker. Before it returns a FakeConnection on
 * db, it queues a call onto the window and waits for it, so a load that holds up the window's
 * event loop aborts the run. Tests script box answers through boxes.answer, then compare what db,
 * the grid and the boxes saw.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "EngineFakes.h"
#include "FileList.h"
#include "FolderList.h"
#include "QtMessageBox.h"
#include "SourceMode.h"
#include "frmMain.h"
#include "frmSelectRep.h"

// Drives a window the way an operator would, by the names of its controls.
template <class Control = QAbstractButton>
Control* Find(const QWidget& window, const char* name) {
    // findChild searches all descendants by object name; a missing control ends the whole run
    // through qFatal instead of returning null.
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (!control) qFatal("no control %s", name);
    return control;
}

// Fills server, database and user, leaving the password as it is, then validates the dialog.
static void EnterLogin(const QDialog& dialog, const QString& server, const QString& database) {
    Find<QComboBox>(dialog, "txtServeur")->setEditText(server);
    Find<QComboBox>(dialog, "txtBase")->setEditText(database);
    Find<QLineEdit>(dialog, "txtUser")->setText("sa");
    Find(dialog, "cmdValider")->click();
}

// QTest runs every slot on this one instance, so db, boxes and what they recorded carry over from
// one test to the next; init renews only dir.
class WindowsTest : public QObject {
    Q_OBJECT

    FakeDatabase db;
    ScriptedMessageBox boxes;
    FixedClock clock;
    // The grid's row count when a connection was made, -1 until then; written on the window's
    // thread.
    int rowsWhileLoading = -1;
    std::unique_ptr<frmMain> window;
    std::unique_ptr<QTemporaryDir> dir;

    QString Write(const QString& name, const QString& text) const {
        QFile file(dir->filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) qFatal("write");
        return file.fileName();
    }

    // Replaces any earlier window, then clicks cmdConnexion, whose login dialog gets server srv
    // and the given database.
    void NewWindow(const QString& base = "base") {
        const auto connection = [this] {  // on the worker, while the window handles its events
            QSemaphore windowLive;
            const auto live = [&] {
                rowsWhileLoading = Find<QTableWidget>(*window, "lstErrProcs")->rowCount();
                windowLive.release();
            };
            // The queued call runs only when the window's thread handles events, and the worker
            // waits up to 5000 ms for it.
            QMetaObject::invokeMethod(window.get(), live, Qt::QueuedConnection);
            if (!windowLive.tryAcquire(1, 5000)) qFatal("the load holds up the window");
            return std::make_unique<FakeConnection>(db);
        };
        const auto enterLogin = [base](QDialog& dialog) { EnterLogin(dialog, "srv", base); };
        window =
            std::make_unique<frmMain>(MainWindowServices{boxes, clock, connection, enterLogin});
        window->show();
        Find(*window, "cmdConnexion")->click();
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void messageBoxMapsStyleButtonsToAnswers() {
        // Each tuple gives a style, a button that the box configured for it must hold, and the
        // answer code that button maps to.
        for (const auto& [style, pressed, answer] : {std::tuple{21, QMessageBox::Retry, 4},
                                                     {21, QMessageBox::Cancel, 2},
                                                     {36, QMessageBox::No, 7},
                                                     {50, QMessageBox::Ignore, 5}}) {
            QMessageBox box;
            QtMessageBox::Configure(box, "text", style, "");
            QVERIFY(box.button(pressed));
            QCOMPARE(QtMessageBox::AnswerCode(pressed), answer);
        }
    }

    void connectionNeedsServerAndDatabase() {
        for (const auto& [server, base, accepted] :
             {std::tuple{"srv", "base", true}, {"", "base", false}, {"srv", "", false}}) {
            ConnectionValues values;
            values.m_bConnexionSQL = true;  // as the main window asks
            ScriptedMessageBox box;
            frmConnection dialog(values, box, nullptr);
            dialog.show();
            EnterLogin(dialog, server, base);
            QCOMPARE(dialog.isVisible(), !accepted);
            QCOMPARE(box.shown.size(), accepted ? 0 : 1);  // the field asked for
        }
    }

    void chooserListModeNeedsAListFile() {
        Write("list.txt", "");
        // First unpicked, then with list.txt selected: only a picked list file lets validation
        // close the dialog and set g_sSelectedPath.
        for (const bool picked : {false, true}) {
            g_sSourceMode = kListFileMode;
            ScriptedMessageBox box;
            frmSelectRep dialog(box, nullptr);
            dialog.show();
            Find(dialog, "WchkWithFiles")->click();
            Find<FolderList>(dialog, "WdirSelectRepertoires")->setPath(dir->path());
            Find<FileList>(dialog, "WfilSelectFichiers")->item(0)->setSelected(picked);
            Find(dialog, "cmdValider")->click();
            QCOMPARE(dialog.isVisible(), !picked);
            QCOMPARE(QFileInfo(g_sSelectedPath).fileName(), picked ? "list.txt" : "");
        }
    }

    // The script pane shows what a load of the folder takes, a dangling link included.
    void chooserListsTheScriptsOfALoad() {
        for (const char* name : {"b.sql", ".h.sql", "c.txt"}) Write(name, "");
        QFile::link(dir->filePath("gone"), dir->filePath("A.SQL"));
        g_sSourceMode = kFolderMode;
        ScriptedMessageBox box;
        frmSelectRep dialog(box, nullptr);
        Find(dialog, "WchkWithFiles")->click();
        Find<FolderList>(dialog, "WdirSelectRepertoires")->setPath(dir->path());
        const auto* files = Find<FileList>(dialog, "WfilSelectFichiers");
        QStringList names;
        for (int i = 0; i < files->count(); ++i) names << files->item(i)->text();
        // The dot-named file and the .txt file are left out; the dangling link is listed, its
        // suffix matched without regard to case.
        QCOMPARE(names, (QStringList{"A.SQL", "b.sql"}));
    }

    void loadNeedsADatabase() {
        NewWindow("");
        Find<QLineEdit>(*window, "txtPath")->setText(dir->path());
        // The login gets an empty database, so cmdLoad stays disabled even with a path entered.
        QVERIFY(!Find(*window, "cmdLoad")->isEnabled());
    }

    // The load runs on a worker: the grid is reset first, progress arrives before each box,
    // each answer and the transaction mode reach the engine, and the window stays open when
    // asked not to stop.
    void loadAsksThroughTheWindowThenExportsTheGrid() {
        NewWindow();
        const QString b = Write("b.sql", "fail one"), c = Write("c.sql", "fail two");
        // The list names a missing file before the two failing scripts.
        const QString list = Write("l.txt", dir->filePath("missing.sql") + "\r\n" + b + "\r\n" + c);
        db.failures = {{"fail one", "Syntaxe, ligne 2"}, {"fail two", "Nom \"x\" absent"}};
        auto* bar = Find<QProgressBar>(*window, "pbProg");
        auto* grid = Find<QTableWidget>(*window, "lstErrProcs");
        QList<QList<int>> seen;  // bar value and maximum, grid rows, closed
        QList<qint32> answers{MsgBoxAnswer::Retry, MsgBoxAnswer::Ignore, MsgBoxAnswer::Ok};
        boxes.answer = [&](const ScriptedMessageBox::Shown& shown) {
            // Closing during the load asks a yes/no question; answering No keeps the window, so
            // close() returns false, recorded as 0.
            if (shown.style == MsgBoxStyle::QuestionYesNo) return MsgBoxAnswer::No;
            seen << QList<int>{bar->value(), bar->maximum(), grid->rowCount(), window->close()};
            return answers.takeFirst();
        };
        // A row left from before the load; it must be gone by the time the connection is made.
        window->AddItem("previous.sql\tRéussi");
        Find(*window, "optFichier")->click();
        Find<QLineEdit>(*window, "txtFichier")->setText(list);
        g_sSourceMode = kFolderMode;  // left by a browse
        Find(*window, "chkTransaction")->click();
        Find(*window, "cmdLoad")->click();
        QCOMPARE(rowsWhileLoading, 0);
        // Retry checked the list again, Ignore went on.
        QCOMPARE(seen, (QList<QList<int>>{{0, 3, 0, 0}, {0, 3, 0, 0}, {3, 3, 2, 0}}));
        // With chkTransaction on, each script runs in its own transaction, which is rolled back
        // after its failure.
        QCOMPARE(db.batches,
                 (QStringList{"begin transaction", "fail one", "rollback transaction",
                              "begin transaction", "fail two", "rollback transaction"}));

        // HOME points at the temporary folder, where the export is then read back as export.csv.
        qputenv("HOME", QFile::encodeName(dir->path()));
        Find(*window, "cmdExport")->click();
        QFile csv(dir->filePath("export.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // One row for each failed script: its file name, then its description quoted with inner
        // quotes doubled, each row ended by CRLF; the missing file gets no row.
        QCOMPARE(csv.readAll(), "b.sql,\"Syntaxe, ligne 2\"\r\nc.sql,\"Nom \"\"x\"\" absent\"\r\n");
    }

    // "Arrêter", or closing the window and answering Oui, cancels the batch in flight: the grid
    // gets the interrupted script's row and the summary follows.
    void stopCancelsTheBatchInFlight() {
        // 2.sql holds "wait", so the fake blocks in it until CancelQuery, after calling
        // whileWaiting.
        Write("1.sql", "select 1"), Write("2.sql", "wait"), Write("3.sql", "select 3");
        for (const bool closing : {false, true}) {
            NewWindow();
            QString labelWhileLoading;
            db.whileWaiting = [&] {
                QMetaObject::invokeMethod(
                    window.get(),
                    [&] {
                        labelWhileLoading = Find(*window, "cmdLoad")->text();
                        // Queued onto the window: while the load runs, cmdLoad reads Arrêter, and
                        // either it is clicked or the window is closed.
                        closing ? void(window->close()) : Find(*window, "cmdLoad")->click();
                    },
                    Qt::QueuedConnection);
            };
            QStringList questions;
            boxes.answer = [&](const ScriptedMessageBox::Shown& shown) {
                if (shown.style != MsgBoxStyle::QuestionYesNo) return MsgBoxAnswer::Ok;
                questions << shown.text;
                return MsgBoxAnswer::Yes;
            };
            Find<QLineEdit>(*window, "txtPath")->setText(dir->path());
            Find(*window, "cmdLoad")->click();
            const auto* grid = Find<QTableWidget>(*window, "lstErrProcs");
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(1, 1)->text(),
                     "Chargement interrompu : le lot en cours a été annulé.");
            // boxes.shown also keeps the boxes of earlier passes and tests, so only the last one,
            // the summary, is read; it counts one script left to load.
            QVERIFY(boxes.shown.last().text.contains("restantes à charger : 1"));
            QCOMPARE(labelWhileLoading, "Arrêter");
            QCOMPARE(questions,
                     closing ? QStringList{"Interrompre le chargement en cours ?"} : QStringList{});
            QCOMPARE(window->isVisible(), !closing);
        }
    }
};

QTEST_MAIN(WindowsTest)
#include "WindowsTest.moc"
