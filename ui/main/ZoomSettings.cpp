#include "ui/main/ZoomSettings.h"

#include "ui/theme/Zoom.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace lumora {

namespace {

const QString kZoomKey = QStringLiteral("View/Zoom");
const QString kFileName = QStringLiteral("Lumora.ini");

bool CanWrite(const QString& dir, const QString& file) {
    const QFileInfo existing(file);
    if (existing.exists())
        return existing.isWritable();
    const QFileInfo folder(dir);
    return folder.isDir() && folder.isWritable();
}

} // namespace

QString SettingsFilePath(const QString& programDir) {
    const QString beside = QDir(programDir).filePath(kFileName);
    if (CanWrite(programDir, beside))
        return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(config.isEmpty() ? QDir::homePath() : config).filePath(kFileName);
}

int LoadZoomPercent(const QString& settingsFile) {
    const QSettings settings(settingsFile, QSettings::IniFormat);
    bool number = false;
    const int percent = settings.value(kZoomKey).toInt(&number);
    return number ? ValidZoom(percent) : kZoomDesigned;
}

void SaveZoomPercent(const QString& settingsFile, int percent) {
    QDir().mkpath(QFileInfo(settingsFile).absolutePath());
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(kZoomKey, percent);
    settings.sync();
}

} // namespace lumora
