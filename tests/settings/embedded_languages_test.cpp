#include <QFile>

#include <gtest/gtest.h>

namespace {

// The language files the program ships must be inside the program itself: the data folder is filled
// from them at first start.
TEST(EmbeddedLanguages, EveryShippedFileIsInTheProgram) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {":/lang/Lan.txt", "0=中文"}, {":/lang/Lan_En.txt", "0=English"}, {":/lang/Lan_Ru.txt", "0=Русский"}};
    for (const auto& c : cases) {
        QFile file(QString::fromUtf8(c.path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.path;
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.startsWith(QStringLiteral("[Setting]\n"))) << c.path;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.name) + u'\n')) << c.path;
    }
}

} // namespace
