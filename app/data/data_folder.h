// The folder beside the program that holds the module, fonts and brand
// assets: ORVANE_DATA_DIR when set (tests), else the engine's base folder
// (the host points it at data/), else data/ beside the program.
#pragma once

#include <QString>
#include <QUrl>

class QQmlEngine;

QString appDataFolder(const QQmlEngine *engine);
// An asset path such as "assets/logos/icon.png" as a URL; http and https
// addresses are returned unchanged.
QUrl appAssetUrl(const QString &path, const QQmlEngine *engine);
