#pragma once

// A test's output compared byte for byte with a golden file of the source
// tree (tests/<folder>/golden/<name>). VELMORA_UPDATE_GOLDEN=1 rewrites the
// file from the current output instead (review the change before committing).

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>

namespace testsupport {

// How a test shows where the output differs from the golden file; by default
// both as text.
using GoldenDiff = std::function<std::string(const QByteArray &expected, const QByteArray &actual)>;

// `folder` is relative to the source tree ("tests/output/golden/").
void expectGolden(const QString &folder, const QString &name, const QByteArray &actual, const GoldenDiff &diff = {});

} // namespace testsupport
