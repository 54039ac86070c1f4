// The skin framework stands below the features: nothing in ui/ includes a model (the settings, the macro
// model), the pages or another subsystem's GUI.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(Layering, SkinFrameworkIncludesNoFeature) {
    const QDir ui(QStringLiteral(KORVEX_TEST_DATA "/../../ui"));
    const QStringList files = ui.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    ASSERT_GT(files.size(), 10);
    static const QRegularExpression kForbidden(QStringLiteral(
        R"(#include\s+"(settings|macros|pages|firmware|device|app|platform|sim)/|#include\s+"\w+/gui/)"));
    for (const QString& name : files) {
        QFile file(ui.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch match = kForbidden.match(text);
        EXPECT_FALSE(match.hasMatch()) << name.toStdString() << ": " << match.captured(0).toStdString();
    }
}

} // namespace
