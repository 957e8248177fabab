// Values put into request paths and service addresses joined under the base
// URL: one segment stays one segment, dot segments are refused in every
// spelling, and an address keeps its meaning when it came encoded already.
#include <QTest>
#include <QUrl>

#include "net/url_paths.h"

// Checks four functions of net/url_paths.h by tables: encodePathSegment, hasDotSegment,
// mayFetchPicture and serviceAddress. Each test slot is paired with a slot of the same name ending
// in _data; Qt Test runs that one first, then calls the test once per row, and QFETCH picks up the
// row's columns by name. The slots share no state, so rows can be added or reordered freely. Two
// of the tests also parse the result with QUrl, to see where a request would really go and not
// just how the text is spelled.
class TestUrlPaths : public QObject
{
    Q_OBJECT

private slots:
    void onePathSegment_data()
    {
        QTest::addColumn<QString>("value");
        // An empty text can stand for a refusal because the test turns a missing result into an
        // empty QString before comparing.
        QTest::addColumn<QString>("segment");  // empty: refused
        QTest::newRow("plain") << "A7-room_2.b~"
                               << "A7-room_2.b~";
        QTest::newRow("slash, query, fragment") << "a/b?c=1#d"
                                                << "a%2Fb%3Fc%3D1%23d";
        QTest::newRow("percent and blank") << "50% off"
                                           << "50%25%20off";
        QTest::newRow("plus") << "+967"
                              << "%2B967";
        QTest::newRow("backslash") << "a\\b"
                                   << "a%5Cb";
        QTest::newRow("Arabic") << "سن"
                                << "%D8%B3%D9%86";
        QTest::newRow("dots inside a name") << "v1..2"
                                            << "v1..2";
        // The percent sign itself is encoded, so % becomes %25 and one decoding gives back the
        // literal text %2e%2e, not two dots.
        QTest::newRow("already encoded text") << "%2e%2e"
                                              << "%252e%252e";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("dot") << "."
                             << "";
        QTest::newRow("dot dot") << ".."
                                 << "";
        // Encoding the slash would give ..%2Fadmin, a single segment on the wire, yet the value is
        // refused: its pieces between slashes are looked at too. The next row holds the same for a
        // backslash.
        QTest::newRow("dot dot behind a slash") << "../admin"
                                                << "";
        QTest::newRow("dot dot behind a backslash") << "x\\.."
                                                    << "";
    }
    void onePathSegment()
    {
        QFETCH(QString, value);
        QFETCH(QString, segment);
        const std::optional<QString> encoded = encodePathSegment(value);
        QCOMPARE(encoded.value_or(QString()), segment);
        // A refused value leaves nothing to join, so its row ends here.
        if (!encoded)
            return;
        // Joined under a base it is one segment of the request's path.
        const QUrl url(QStringLiteral("http://api.test/api/x/") + *encoded + QStringLiteral("/"));
        QCOMPARE(url.host(), QStringLiteral("api.test"));
        // Left bare, a/b?c=1#d would lose c=1 to the query and d to the fragment.
        QVERIFY(url.query().isEmpty() && url.fragment().isEmpty());
        // Three slashes come from /api/x/ and one from the end. A slash inside the value must
        // still read %2F in the encoded path; a fifth one would mean the value had split into two
        // segments.
        QCOMPARE(url.path(QUrl::FullyEncoded).count(u'/'), 4);
        // One decoding must give back exactly the value that went in, which catches double
        // encoding as well as lost characters.
        QCOMPARE(url.path(QUrl::FullyDecoded), QStringLiteral("/api/x/") + value + QStringLiteral("/"));
    }

    void dotSegments_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("dotted");
        QTest::newRow("plain") << "api/check-in-patient-ajax/5/" << false;
        QTest::newRow("dots in a name") << "api/files/a..b/.x/" << false;
        // Only the path counts: dots after a ? or a # do not make the address dotted.
        QTest::newRow("dots in the query") << "api/x/?next=../admin" << false;
        QTest::newRow("dots in the fragment") << "api/x/#/../y" << false;
        QTest::newRow("parent") << "api/../admin/" << true;
        QTest::newRow("leading current") << "./x" << true;
        QTest::newRow("inner current") << "a/./b" << true;
        QTest::newRow("trailing parent") << "api/x/.." << true;
        QTest::newRow("encoded parent") << "api/%2e%2e/admin/" << true;
        // %2E. is half encoded and still reads as two dots, so each spelling of a dot has to be
        // recognised, in either letter case.
        QTest::newRow("encoded upper case, mixed") << "api/%2E./admin/" << true;
        // An encoded slash ends a segment here just as a bare one does; otherwise ..%2Fadmin would
        // pass as an ordinary name.
        QTest::newRow("encoded slash") << "api/..%2Fadmin/" << true;
        QTest::newRow("backslash") << "api\\..\\admin/" << true;
    }
    void dotSegments()
    {
        QFETCH(QString, url);
        QFETCH(bool, dotted);
        QCOMPARE(hasDotSegment(url), dotted);
    }

    void picturesComeOverHttpsOrFromTheService_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("fetched");
        const QString production = QStringLiteral("https://clinic.test/");
        const QString development = QStringLiteral("http://127.0.0.1:8000/");
        QTest::newRow("https anywhere") << "https://cdn.test/a.png" << production << true;
        QTest::newRow("https, development build") << "https://cdn.test/a.png" << development << true;
        QTest::newRow("https, upper case") << "HTTPS://cdn.test/a.png" << production << true;
        QTest::newRow("http elsewhere") << "http://cdn.test/a.png" << production << false;
        // The host matches but the base is https, so plain http is another origin and is refused.
        QTest::newRow("http on the production host") << "http://clinic.test/a.png" << production << false;
        QTest::newRow("http elsewhere, development build") << "http://cdn.test/a.png" << development << false;
        QTest::newRow("the development service") << "http://127.0.0.1:8000/media/a.png" << development << true;
        // The port is part of the origin: 9000 against 8000 is refused although scheme and host
        // agree.
        QTest::newRow("the development host, another port")
            << "http://127.0.0.1:9000/media/a.png" << development << false;
        QTest::newRow("http default port against an explicit 80") << "http://b.test/a.png"
                                                                  << "http://b.test:80/" << true;
        QTest::newRow("another scheme") << "ftp://cdn.test/a.png" << production << false;
        // The https scheme alone is not enough; the address must also name a host.
        QTest::newRow("https without a host") << "https:///a.png" << production << false;
    }

    void picturesComeOverHttpsOrFromTheService()
    {
        QFETCH(QString, address);
        QFETCH(QString, base);
        QFETCH(bool, fetched);
        QCOMPARE(mayFetchPicture(QUrl(address), base), fetched);
    }

    void serviceAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");  // empty: none
        const QString base = QStringLiteral("http://api.test/");
        // An https address is handed back untouched, even with a bare blank in it; only paths
        // joined under the base are encoded.
        QTest::newRow("https as it is") << "https://cdn.test/a b.png?v=2" << base << "https://cdn.test/a b.png?v=2";
        QTest::newRow("http elsewhere: not fetched") << "HTTP://cdn.test/a.png" << base << "";
        // Hosts compare without regard to letter case, and the result keeps the address's own
        // spelling.
        QTest::newRow("http on the service's own origin")
            << "http://API.test/media/a.png" << base << "http://API.test/media/a.png";
        QTest::newRow("relative") << "media/a.png" << base << "http://api.test/media/a.png";
        // The slashes where base and path meet fold into one, however many either side brings.
        QTest::newRow("leading slash, base with several") << "/media/a.png"
                                                          << "http://api.test///"
                                                          << "http://api.test/media/a.png";
        // By the usual rules for relative references, //other.host/a.png would name a new host.
        // Here the leading slashes are dropped and other.host becomes a plain folder name under
        // the base.
        QTest::newRow("two leading slashes stay on the service")
            << "//other.host/a.png" << base << "http://api.test/other.host/a.png";
        QTest::newRow("blanks, query and fragment stay in the path")
            << "media/my pic.png?x=1#top" << base << "http://api.test/media/my%20pic.png%3Fx%3D1%23top";
        // Escapes already present are not encoded again: %D8 stays %D8 and does not become %25D8.
        // This differs from encodePathSegment, which takes its value as literal text.
        QTest::newRow("already encoded keeps its meaning")
            << "/media/%D8%B3%20x.png" << base << "http://api.test/media/%D8%B3%20x.png";
        QTest::newRow("Arabic name") << "media/سن.png" << base << "http://api.test/media/%D8%B3%D9%86.png";
        // No scheme but http and https is honoured; the colon and brackets are encoded, so the
        // text can only be a path.
        QTest::newRow("other scheme is a path")
            << "javascript:alert(1)" << base << "http://api.test/javascript%3Aalert%281%29";
        QTest::newRow("blank") << "  " << base << "";
        QTest::newRow("parent") << "media/../admin/x.png" << base << "";
        QTest::newRow("encoded parent") << "media/%2e%2e/admin/x.png" << base << "";
        QTest::newRow("parent behind an encoded slash") << "media/..%2Fadmin" << base << "";
    }
    void serviceAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, base);
        QFETCH(QString, expected);
        const std::optional<QString> url = serviceAddress(address, base);
        QCOMPARE(url.value_or(QString()), expected);
        // Absolute addresses are left out because they may rightly name another host, such as
        // cdn.test, and carry a query.
        if (url && !address.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
            // A path on the service stays there, with no query or fragment.
            const QUrl loaded(*url);
            QCOMPARE(loaded.host(), QStringLiteral("api.test"));
            // hasQuery and hasFragment are stricter than testing for empty text: a bare ? or # at
            // the end would count as well.
            QVERIFY(!loaded.hasQuery() && !loaded.hasFragment());
        }
    }
};

// The rows need only strings and QUrl, so the test runs under a QCoreApplication, without a
// display.
QTEST_GUILESS_MAIN(TestUrlPaths)
#include "tst_url_paths.moc"
