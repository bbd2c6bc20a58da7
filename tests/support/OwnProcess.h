#pragma once
// The test that is running, run again alone in a process of its own, as a
// check that no earlier test in the same program can sway (resident memory,
// limits set on the process).
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Runs the current test in a child with `env` added to the environment and
// expects it to pass there.
inline void ExpectPassesInAProcessOfItsOwn(const std::vector<std::pair<QString, QString>>& env)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : env)
        childEnv.insert(name, value);
    QProcess alone;
    alone.setProcessEnvironment(childEnv);
    alone.setProcessChannelMode(QProcess::MergedChannels);
    alone.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(alone.waitForFinished(240000));
    EXPECT_EQ(alone.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(alone.exitCode(), 0) << alone.readAll().toStdString();
}
