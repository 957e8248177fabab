// Not a test: a picture of the quick-actions panel open in the program's
// root (RootApp in a window of the given size) on a location, signed in as
// a dentist against the fake backend, in the given language.
//
//   quick_actions_shots <width> <height> <ar|en> <location> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "root_app_shot.h"

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST"))
        return 1;
    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    shot.router()->go(QString::fromLocal8Bit(argv[4]));
    shot.setArabic(QString::fromLatin1(argv[3]) != u"en");
    QTest::qWait(2000);
    auto *panel = shot.root->findChild<QQuickItem *>(QStringLiteral("quickActions"));
    if (!panel || !QMetaObject::invokeMethod(panel, "toggleQuickActions"))
        return 1;
    QTest::qWait(800);
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
