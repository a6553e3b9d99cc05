/*
 * Runs every file under each check's corpus folder, then 20000 random inputs, through the five
 * checks of FuzzChecks; each check must answer an empty text, which means no disagreement with its
 * reference.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

#include "FuzzChecks.h"

// Every input kept under the fuzz corpus (the seeds and each one a fuzzer found at fault),
// then random ones, through each check.
TEST(FuzzRegression, SavedAndRandomInputsAgreeWithTheReferences) {
    const std::pair<const char*, QString (*)(QByteArrayView)> checks[] = {
        {"commandline", CheckCommandLine},
        {"splitter", CheckScriptSplitter},
        {"decoder", CheckDecodeText},
        {"listfile", CheckSplitLines},
        {"command", CheckCommandDetection}};
    // A fixed seed gives the same random inputs on every run.
    std::mt19937 random(20261206);
    for (const auto& [name, check] : checks) {
        const QDir folder(QStringLiteral(VELMAR_FUZZ_CORPUS "/") + name);
        for (const QString& file : folder.entryList(QDir::Files)) {
            QFile input(folder.filePath(file));
            ASSERT_TRUE(input.open(QIODevice::ReadOnly));
            EXPECT_EQ(check(input.readAll()).toStdString(), "") << input.fileName().toStdString();
        }
        for (int i = 0; i < 20000; ++i) {
            // Lengths run from 0 to 47, so the empty input is among them.
            QByteArray bytes(static_cast<qsizetype>(random() % 48), Qt::Uninitialized);
            for (char& byte : bytes) byte = static_cast<char>(random());
            // ASSERT stops at the first failing random input and prints its bytes in hex.
            ASSERT_EQ(check(bytes).toStdString(), "") << name << ' ' << bytes.toHex().toStdString();
        }
    }
}
