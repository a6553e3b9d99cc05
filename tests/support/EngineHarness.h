#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EngineFakes.h"
#include "QStringPrinter.h"
#include "RealDisk.h"
#include "SourceMode.h"
#include "TCVelmar.h"

// Records the progress calls in order: "max N", "step", "item <row>", "refresh".
class RecordingReceiver final : public IProgressReceiver {
public:
    QStringList calls;
    void ProgressBar_SetMaxStep(qint32 lMax) override {
        calls << QStringLiteral("max %1").arg(lMax);
    }
    void ProgressBar_AddStep() override { calls << QStringLiteral("step"); }
    void AddItem(const QString& text) override { calls << QStringLiteral("item ") + text; }
    void Refresh() override { calls << QStringLiteral("refresh"); }
};

// One engine run against fakes, with its scripts in a temporary folder that is the current one
// (list entries are relative to it).
class EngineTest : public testing::Test {
protected:
    FakeDatabase db;
    ScriptedMessageBox boxes;
    FixedClock clock;
    RecordingReceiver receiver;
    QTemporaryDir dir;
    ScriptVariables variables;  // the run's -v
    bool transactionPerScript = false;
    RealDisk realDisk;
    // The engine's disk: the real one, under `dir`, unless the test gives another.
    DiskInterface* disk = &realDisk;
    QString logFile;

    void SetUp() override {
        g_sSourceMode.clear();
        QDir::setCurrent(dir.path());
        logFile = Path(QStringLiteral("load.log"));
    }

    QString Write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(Path(name)).absolutePath());
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            << name.toStdString();
        return Path(name);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QString ReadLog() const {
        QFile file(Path(QStringLiteral("load.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // An unattended run (log file, no window), or a window run (no log, `receiver` as window).
    LoadOutcome Run(const QString& path, qint32 error, bool windowed) {
        TCVelmar engine(std::make_unique<FakeConnection>(db), boxes, clock, *disk);
        StopRequest stop;
        db.stop = engine.m_oStop = &stop;
        engine.m_lError = error;
        engine.m_bKeepScripts = true;
        engine.m_scriptVariables = variables;
        engine.m_bTransactionPerScript = transactionPerScript;
        if (windowed)
            engine.m_oCurForm = &receiver;
        else
            engine.m_sLogFile = logFile;
        return engine.LoadStoredProcs(path, "srv", "Sales", "sa", "secret", QString());
    }
    LoadOutcome RunLogged(const QString& path, qint32 error = 1) { return Run(path, error, false); }
    LoadOutcome RunWindowed(const QString& path, qint32 error = 1) {
        return Run(path, error, true);
    }

    QStringList ResultLines() const { return ResultLinesOf(ReadLog()); }
    static QStringList ResultLinesOf(const QString& log) {
        static const QString stamp = QStringLiteral("04/03/2026 05:06:07 - ");
        QStringList lines = log.split(QStringLiteral("\r\n")).filter(stamp);
        return lines.replaceInStrings(stamp, QString());
    }
};
