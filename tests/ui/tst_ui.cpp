// The shared level below the features: the saved language, editions and
// brand marks, the required-field check, the snack-bar queue and the file
// dialog's starting folder.
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "core/app_scope.h"
#include "home_test.h"
#include "net/box_store.h"
#include "ui/brand_config.h"
#include "ui/file_picker.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

// Checks the shared helpers by calling them directly, mostly from tables: a slot ending in _data
// fills rows, and Qt Test runs the slot of the same name once for each row. The init() inherited
// from HomeTest runs before each row as well, so the language rows start with an empty box and the
// Pictures test with a bare home folder. The snack-bar test is one long sequence instead, in which
// each step relies on the queue left by the step before.
class TestUi : public HomeTest
{
    Q_OBJECT
private slots:
    // What the saved value does to the state, what is shown, and where the
    // next toggle goes.
    void savedLanguage_data()
    {
        // Raw JSON text, so a saved string carries its own quotes; an empty cell means that
        // nothing is written to the box.
        QTest::addColumn<QString>("savedJson");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterToggle");
        QTest::newRow("nothing saved") << ""
                                       << "ar"
                                       << "ar"
                                       << "en";
        QTest::newRow("en") << R"("en")"
                            << "en"
                            << "en"
                            << "ar";
        QTest::newRow("ar") << R"("ar")"
                            << "ar"
                            << "ar"
                            << "en";
        // The cell holds two quote characters and is not empty, so an empty JSON string really is
        // saved here, unlike in the first row.
        QTest::newRow("empty text ignored") << R"("")"
                                            << "ar"
                                            << "ar"
                                            << "en";
        // The toggle follows the state and not what is shown: Arabic is on screen, yet the next
        // toggle goes to ar, because the state is fr. Only the state ar leads to en.
        QTest::newRow("unknown code kept, Arabic shown") << R"("fr")"
                                                         << "fr"
                                                         << "ar"
                                                         << "ar";
        QTest::newRow("region code is not en") << R"("en_US")"
                                               << "en_US"
                                               << "ar"
                                               << "ar";
        // A saved value of the wrong JSON type counts as nothing saved, so the state is ar and not
        // the text 5.
        QTest::newRow("not a text") << "5"
                                    << "ar"
                                    << "ar"
                                    << "en";
    }
    void savedLanguage()
    {
        QFETCH(QString, savedJson);
        QFETCH(QString, state);
        QFETCH(QString, shown);
        QFETCH(QString, afterToggle);
        BoxStore store(m_home->filePath("boxes"));
        Box &box = store.openBox("orvane_cache_box");
        if (!savedJson.isEmpty())
            box.put("orvane_app_locale", Json::parse(savedJson.toStdString()));

        // Built after the box is filled, since the saved value has to show in the state right
        // after construction.
        LocaleNotifier notifier(&box);
        QCOMPARE(notifier.stateCode(), state);
        QCOMPARE(notifier.code(), shown);
        QCOMPARE(notifier.isArabic(), shown == u"ar");
        QCOMPARE(notifier.drawerEdge(), shown == u"ar" ? Qt::RightEdge : Qt::LeftEdge);

        // The spy starts after construction, so the count of one below belongs to the toggle
        // alone.
        QSignalSpy changed(&notifier, &LocaleNotifier::localeChanged);
        notifier.toggleLocale();
        QCOMPARE(notifier.stateCode(), afterToggle);
        // The toggle must also save the new code. A missing key turns into a null Json here, which
        // fails the comparison instead of reading an empty optional.
        QVERIFY(box.get("orvane_app_locale").value_or(Json()) == Json(afterToggle.toStdString()));
        QCOMPARE(changed.count(), 1);
    }

    // The word standard counts anywhere in the text and in any case, while orvane has to be the
    // whole text. Everything else, the empty text included, ends up as orvane360.
    void flavor_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<FlavorType>("expected");
        QTest::newRow("standard") << "standard" << FlavorType::orvane;
        QTest::newRow("mixed-case Standard inside") << "My-STANDARD-build" << FlavorType::orvane;
        QTest::newRow("ORVANE") << "ORVANE" << FlavorType::orvane;
        QTest::newRow("orvane-360") << "orvane-360" << FlavorType::orvane360;
        QTest::newRow("orvane360") << "orvane360" << FlavorType::orvane360;
        QTest::newRow("empty") << "" << FlavorType::orvane360;
        QTest::newRow("other word") << "clinic" << FlavorType::orvane360;
        // The edition is not trimmed: one trailing blank is enough to miss the match with orvane.
        QTest::newRow("orvane with blank") << "orvane " << FlavorType::orvane360;
    }
    void flavor()
    {
        QFETCH(QString, edition);
        QFETCH(FlavorType, expected);
        QCOMPARE(resolveFlavor(edition), expected);
    }

    void brandConfigs()
    {
        // This build sets the edition to orvane360.
        QCOMPARE(brandConfigProvider().flavor, FlavorType::orvane360);
        // Compares addresses, so the provider has to return a reference to the one shared
        // enterprise object; an equal copy would fail.
        QCOMPARE(&brandConfigProvider(), &BrandConfig::enterprise());
        QCOMPARE(BrandConfig::enterprise().nameEn, QStringLiteral("Orvane 360"));
        QCOMPARE(BrandConfig::enterprise().accentColor, QColor("#10B981"));
        QCOMPARE(BrandConfig::standard().nameEn, QStringLiteral("Orvane"));
        QCOMPARE(BrandConfig::standard().logoAsset, QStringLiteral("assets/logos/logo2.png"));
        QCOMPARE(BrandConfig::standard().darkColor, QColor("#0C4A6E"));
        QCOMPARE(flavorTypeText(FlavorType::orvane360), QStringLiteral("FlavorType.orvane360"));
    }

    void requiredField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("arabic");
        // An empty optional means that the field is accepted; otherwise it holds the message in
        // the chosen language.
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("blanks, Arabic") << "   " << true << std::optional<QString>(u"مطلوب"_qs);
        QTest::newRow("blanks, English") << "   " << false << std::optional<QString>(u"Required"_qs);
        QTest::newRow("empty") << "" << false << std::optional<QString>(u"Required"_qs);
        QTest::newRow("letter with blanks") << " a " << true << std::optional<QString>();
    }
    void requiredField()
    {
        QFETCH(QString, text);
        QFETCH(bool, arabic);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(requiredFieldValidator(text, arabic), expected);
    }

    // Figures in a name are isolated left to right, each on its own; the
    // words around them are left as they are.
    void isolatedFigures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // U+2066 opens a left-to-right isolate and U+2069 closes it. The hyphen in 3-0 stands
        // between digits, so the whole size is one figure; without the isolate it could be
        // displayed as 0-3 in Arabic text.
        QTest::newRow("suture size") << u"خيوط حرير 3-0 مع إبرة"_qs << u"خيوط حرير \u20663-0\u2069 مع إبرة"_qs;
        QTest::newRow("percent") << u"بنج 2%"_qs << u"بنج \u20662%\u2069"_qs;
        QTest::newRow("two figures") << u"1.5 و 11/21"_qs << u"\u20661.5\u2069 و \u206611/21\u2069"_qs;
        QTest::newRow("a mark after a figure stays outside") << u"رقم 7-"_qs << u"رقم \u20667\u2069-"_qs;
        QTest::newRow("no figure") << u"Lidocaine"_qs << u"Lidocaine"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void isolatedFigures()
    {
        QFETCH(QString, text);
        // The leading :: is needed because this slot has the same name as the function under test
        // and would hide it.
        QTEST(::isolatedFigures(text), "expected");
    }

    // In the rows with letters the fallback is the opposite of the expected result, so a function
    // that merely returned the fallback would fail them.
    void readsRightToLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Arabic") << u"تم الحفظ."_qs << false << true;
        QTest::newRow("English") << u"Saved."_qs << true << false;
        QTest::newRow("Arabic after figures and marks") << u"✅ 500 تم استلام"_qs << false << true;
        // The text begins with Arabic letters, but they sit inside an isolate (U+2068 to U+2069)
        // and do not decide the direction of the sentence around them.
        QTest::newRow("English words after an isolated Arabic name") << u"\u2068منى\u2069 saved"_qs << true << false;
        // This row and the next both begin with an English word, so the first letter cannot
        // decide. Here seven Arabic words stand against two Latin ones; in the next row one Arabic
        // word stands against five English ones.
        QTest::newRow("an Arabic message after an English prefix")
            << u"Error: تعذر الاتصال بخادم Orvane 360. يرجى التحقق من الشبكة."_qs << false << true;
        QTest::newRow("an English message naming a place in Arabic")
            << u"Saved for the clinic of صنعاء"_qs << true << false;
        QTest::newRow("figures alone take the fallback") << u"12:30"_qs << true << true;
        QTest::newRow("empty takes the fallback") << QString() << false << false;
    }
    void readsRightToLeft()
    {
        QFETCH(QString, text);
        QFETCH(bool, fallback);
        QTEST(::readsRightToLeft(text, fallback), "expected");
    }

    // The noun takes the form its count asks for; 1 and 2 are said in words.
    void arabicCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << u"0 مريض"_qs;
        QTest::newRow("1") << 1 << u"مريض واحد"_qs;
        QTest::newRow("2") << 2 << u"مريضان"_qs;
        QTest::newRow("3") << 3 << u"3 مرضى"_qs;
        QTest::newRow("10") << 10 << u"10 مرضى"_qs;
        QTest::newRow("11") << 11 << u"11 مريضاً"_qs;
        QTest::newRow("20") << 20 << u"20 مريضاً"_qs;
        QTest::newRow("99") << 99 << u"99 مريضاً"_qs;
        QTest::newRow("100") << 100 << u"100 مريض"_qs;
        // From 100 on, the last two digits choose the form: 102 leaves 2 and takes the same form
        // as 100, not the dual, which is kept for the number 2 itself.
        QTest::newRow("102") << 102 << u"102 مريض"_qs;
        // 103 leaves 3, which falls in 3 to 10 and takes the plural; 111 below leaves 11 and takes
        // the form for 11 to 99.
        QTest::newRow("103") << 103 << u"103 مرضى"_qs;
        QTest::newRow("111") << 111 << u"111 مريضاً"_qs;
        QTest::newRow("1000") << 1000 << u"1000 مريض"_qs;
    }
    void arabicCount()
    {
        QFETCH(int, count);
        // The forms go in the order one, two, 3 to 10, 11 to 99, and the rest. The first two are
        // complete phrases and are used without a figure.
        QTEST(::arabicCount(count, {u"مريض واحد"_qs, u"مريضان"_qs, u"مرضى"_qs, u"مريضاً"_qs, u"مريض"_qs}), "expected");
    }

    // The file dialog opens in the user's Pictures folder, or at home while
    // there is none (never in the program's working folder).
    void picturesFolderOrHome()
    {
        const QString home = m_home->path();
        // canonicalPath() resolves symbolic links on both sides, so a temporary folder reached
        // through a link still compares equal.
        QCOMPARE(QDir(picturesFolder()).canonicalPath(), QDir(home).canonicalPath());
        // The folder appears between two calls in the same process, so picturesFolder() has to
        // look again each time and not remember its first result.
        QVERIFY(QDir(home).mkdir(QStringLiteral("Pictures")));
        QCOMPARE(QDir(picturesFolder()).canonicalPath(), QDir(home + QStringLiteral("/Pictures")).canonicalPath());
    }

    // English takes the singular for one only.
    void englishCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << u"0 items"_qs;
        QTest::newRow("1") << 1 << u"1 item"_qs;
        QTest::newRow("2") << 2 << u"2 items"_qs;
        // The last digit plays no part: 21 ends in 1 and still takes the plural.
        QTest::newRow("21") << 21 << u"21 items"_qs;
    }
    void englishCount()
    {
        QFETCH(int, count);
        QTEST(::englishCount(count, {u"item"_qs, u"items"_qs}), "expected");
    }

    // Messages are shown one after another, each for its own time; one with
    // an action waits for the action or a swipe.
    void snackBarQueue()
    {
        SnackBar bar(AppScope::instance());
        bar.showSuccess("saved");
        QVERIFY(bar.showing());
        QCOMPARE(bar.colour(), QColor("#10B981"));
        QCOMPARE(bar.durationMs(), 4000);
        // A message that arrives while another is showing waits in the queue, so the text stays
        // "saved" until dismiss() brings up the next one at once.
        bar.showError("failed");
        QCOMPARE(bar.text(), QStringLiteral("saved"));
        bar.dismiss();
        QCOMPARE(bar.text(), QStringLiteral("failed"));
        QCOMPARE(bar.colour(), QColor("#EF4444"));
        bar.dismiss();
        QVERIFY(!bar.showing());

        // Shown for 30 ms and never dismissed by hand: the queue has to move on to "registered" by
        // its own timer.
        bar.show("short", QColor("#EF4444"), 30);
        int actions = 0;
        bar.showWithAction("registered", QColor("#10B981"), "Open", [&actions] { ++actions; });
        QTRY_COMPARE(bar.text(), QStringLiteral("registered"));
        // A duration of 0 means no time limit. The wait of 100 ms, well over the 30 ms of the
        // message before, shows that no earlier timer closes this one.
        QCOMPARE(bar.durationMs(), 0);
        QTest::qWait(100);
        QVERIFY(bar.showing());
        // Triggering the action runs the callback and also closes the message.
        bar.triggerAction();
        QCOMPARE(actions, 1);
        QVERIFY(!bar.showing());

        bar.showWithAction("again", QColor("#10B981"), "Open", [&actions] { ++actions; });
        // Dismissing closes the message without running its callback, so the counter stays at 1.
        bar.dismiss();
        QCOMPARE(actions, 1);
        QVERIFY(!bar.showing());
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestUi)
#include "tst_ui.moc"
