// The two editions of the program and their brand marks. The edition is
// chosen at build time and never changes while the program runs; QML reads
// the chosen edition's marks through the `Brand` singleton.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

class AppScope;

enum class FlavorType { orvane, orvane360 };

// "FlavorType.orvane" / "FlavorType.orvane360".
QString flavorTypeText(FlavorType flavor);

struct BrandConfig {
    FlavorType flavor;
    QString nameEn;
    QString nameAr;
    QString taglineEn;
    QString taglineAr;
    QString badge;
    QColor primaryColor;
    QColor accentColor;
    QColor darkColor;
    QString logoAsset;
    QString iconAsset;
    QString supportPhone;
    QString makerLine;

    static const BrandConfig &standard();
    static const BrandConfig &enterprise();
};

// "standard" anywhere (any case) or exactly "orvane" gives the standard
// edition; every other text, the empty one included, the enterprise edition.
FlavorType resolveFlavor(const QString &editionSetting);
FlavorType resolveFlavor();

// The edition of this build, computed once per process.
const BrandConfig &brandConfigProvider();

// QML face of brandConfigProvider: `Brand.nameEn`, `Brand.darkColor`, ...
class Brand : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isEnterprise READ isEnterprise CONSTANT)
    Q_PROPERTY(QString nameEn READ nameEn CONSTANT)
    Q_PROPERTY(QString nameAr READ nameAr CONSTANT)
    Q_PROPERTY(QString taglineEn READ taglineEn CONSTANT)
    Q_PROPERTY(QString taglineAr READ taglineAr CONSTANT)
    Q_PROPERTY(QString badge READ badge CONSTANT)
    Q_PROPERTY(QColor primaryColor READ primaryColor CONSTANT)
    Q_PROPERTY(QColor accentColor READ accentColor CONSTANT)
    Q_PROPERTY(QColor darkColor READ darkColor CONSTANT)
    Q_PROPERTY(QString logoAsset READ logoAsset CONSTANT)
    Q_PROPERTY(QString iconAsset READ iconAsset CONSTANT)
    Q_PROPERTY(QString supportPhone READ supportPhone CONSTANT)
    Q_PROPERTY(QString makerLine READ makerLine CONSTANT)
public:
    // Qt 6.4 builds a default-constructible QML singleton itself instead of
    // calling create(): taking the scope keeps QML on the scope's instance.
    explicit Brand(AppScope &) {}
    static Brand *create(QQmlEngine *engine, QJSEngine *js);

    bool isEnterprise() const { return config().flavor == FlavorType::orvane360; }
    QString nameEn() const { return config().nameEn; }
    QString nameAr() const { return config().nameAr; }
    QString taglineEn() const { return config().taglineEn; }
    QString taglineAr() const { return config().taglineAr; }
    QString badge() const { return config().badge; }
    QColor primaryColor() const { return config().primaryColor; }
    QColor accentColor() const { return config().accentColor; }
    QColor darkColor() const { return config().darkColor; }
    QString logoAsset() const { return config().logoAsset; }
    QString iconAsset() const { return config().iconAsset; }
    QString supportPhone() const { return config().supportPhone; }
    QString makerLine() const { return config().makerLine; }

    // Where an asset path of the edition loads from: the network for http and
    // https addresses, the data folder otherwise.
    Q_INVOKABLE QUrl assetUrl(const QString &path) const;

private:
    static const BrandConfig &config() { return brandConfigProvider(); }
};
