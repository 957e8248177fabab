/*
 * Holds both editions' brand marks as function-local statics and picks one from the edition text
 * in buildsettings. The getters of Brand go through brandConfigProvider, so QML and C++ read the
 * same object.
 */
#include "brand_config.h"

#include "build_settings.h"
#include "core/app_scope.h"
#include "data/data_folder.h"

#include <QQmlEngine>

namespace {
const QString brandSupportPhone = QStringLiteral("+967 1 444 360");
}

QString flavorTypeText(FlavorType flavor)
{
    return flavor == FlavorType::orvane ? QStringLiteral("FlavorType.orvane") : QStringLiteral("FlavorType.orvane360");
}

const BrandConfig &BrandConfig::standard()
{
    // The values are matched to BrandConfig's fields by position: keep the order, since two
    // swapped strings would still compile.
    static const BrandConfig config{
        FlavorType::orvane,
        QStringLiteral("Orvane"),
        QStringLiteral("Orvane"),
        QStringLiteral("Standard Dental Practice & Chair-side Management"),
        QStringLiteral("منظومة إدارة العيادات السنية والممارسة السريرية"),
        QStringLiteral("STANDARD"),
        QColor(0x02, 0x84, 0xC7),
        QColor(0x0D, 0x94, 0x88),
        QColor(0x0C, 0x4A, 0x6E),
        QStringLiteral("assets/logos/logo2.png"),
        QStringLiteral("assets/logos/icon.png"),
        brandSupportPhone,
        QStringLiteral("Orvane Health Systems · Standard Edition"),
    };
    return config;
}

const BrandConfig &BrandConfig::enterprise()
{
    static const BrandConfig config{
        FlavorType::orvane360,
        QStringLiteral("Orvane 360"),
        QStringLiteral("Orvane 360"),
        QStringLiteral("Enterprise Dental PMS, Clinical Cockpit & WMS"),
        QStringLiteral("منظومة طب وجراحة الأسنان السحابية المتكاملة \u2066360°\u2069"),
        QStringLiteral("PRO 360°"),
        QColor(0x02, 0x84, 0xC7),
        QColor(0x10, 0xB9, 0x81),
        QColor(0x07, 0x23, 0x47),
        QStringLiteral("assets/logos/logo.png"),
        QStringLiteral("assets/logos/icon.png"),
        brandSupportPhone,
        QStringLiteral("Orvane Health Systems · Enterprise Edition 360°"),
    };
    return config;
}

FlavorType resolveFlavor(const QString &editionSetting)
{
    const QString lowered = editionSetting.toLower();
    // "orvane" needs the exact match: a contains test would also take "orvane360", which must fall
    // through to enterprise. "My-STANDARD" matches by its part.
    if (lowered.contains(u"standard") || lowered == u"orvane")
        return FlavorType::orvane;
    return FlavorType::orvane360;
}

FlavorType resolveFlavor()
{
    return resolveFlavor(QString::fromUtf8(buildsettings::edition));
}

const BrandConfig &brandConfigProvider()
{
    // The choice is made on the first call and kept; it refers to a static, so callers may hold
    // the reference.
    static const BrandConfig &config =
        resolveFlavor() == FlavorType::orvane ? BrandConfig::standard() : BrandConfig::enterprise();
    return config;
}

Brand *Brand::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<Brand>(engine, js);
}

QUrl Brand::assetUrl(const QString &path) const
{
    return appAssetUrl(path, qmlEngine(this));
}
