#pragma once

#include "ui/skin_image.h"
#include "ui/ui_metrics.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A skins folder of its own for one test: g_moduleDir points at a temporary folder where the test
// writes the pictures it needs, and the picture cache is emptied before and after.
struct SkinFolder : ::testing::Test {
    QTemporaryDir dir;
    QString savedModuleDir;
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        savedModuleDir = g_moduleDir;
        g_moduleDir = dir.path() + QLatin1Char('/');
        QDir(dir.path()).mkpath(QStringLiteral("skins"));
        ClearSkinImageCache();
    }
    void TearDown() override {
        g_moduleDir = savedModuleDir;
        ClearSkinImageCache();
    }
    // Writes a picture of one colour as skins/<name> (name may hold a subfolder).
    void Write(const QString& name, QSize size, QColor color) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = dir.path() + QStringLiteral("/skins/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(image.save(path));
    }
};
