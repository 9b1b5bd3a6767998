// The report model's folders form layers: a folder includes only folders below
// it, so that what the engine, preview and designer build on stays acyclic.
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Each folder with the report folders it may include besides itself.
const std::map<QString, std::set<QString>> &AllowedIncludes() {
  // Each row may name only folders that have a row above it, which is what keeps the graph free of
  // cycles. A new folder needs its own row, and has to be added to the rows of the layers that may
  // use it.
  static const std::map<QString, std::set<QString>> allowed = {
      {"xml", {}},
      {"streams", {}},
      {"text", {}},
      {"resources", {"xml"}},
      {"components", {"xml", "streams", "resources", "text"}},
      {"data", {"xml", "streams", "resources", "text", "components"}},
      {"objects", {"xml", "streams", "resources", "text", "components", "data"}},
      {"dialogs", {"xml", "streams", "resources", "text", "components", "data", "objects"}},
      {"document", {"xml", "streams", "resources", "text", "components", "data", "objects", "dialogs"}},
  };
  return allowed;
}

TEST(ReportLayers, FoldersIncludeOnlyTheLayersBelowThem) {
  const QString root = qlx::test::SourcePath("src/report");
  // Matches quoted includes that start with report/ and captures the folder after it. Includes of
  // the platform, Qt or a neighbouring file without that prefix are not checked.
  const QRegularExpression include(R"re(#include "report/([a-z_]+)/)re");
  QStringList wrong;
  QDirIterator files(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    // The first part of the path below the root, so a file in text/sub/ still counts as text. A
    // file lying directly in the root yields its own name and is reported as unknown.
    const QString folder = QDir(root).relativeFilePath(path).section('/', 0, 0);
    const auto layer = AllowedIncludes().find(folder);
    if (layer == AllowedIncludes().end()) {
      wrong << path + ": not in a known layer folder";
      continue;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    auto matches = include.globalMatch(QString::fromUtf8(file.readAll()));
    while (matches.hasNext()) {
      const QString target = matches.next().captured(1);
      if (target != folder && !layer->second.count(target))
        wrong << path + " includes report/" + target;
    }
  }
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

} // namespace
