// Runs a fuzz target without libFuzzer, for the normal build and its test
// run: every file of the seed corpus, then inputs made from them by random
// mutations (a fixed seed, so a failure repeats), until the count or the
// time is reached. A reader that crashes or raises what it may not ends the
// process, and so fails the test.
//
//   fuzz_live_queue <corpus folder> [mutations] [seconds]
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <vector>

#include "fuzz_target.h"

namespace {

int run(const QByteArray &input)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
}

// Pieces that readers treat specially: deep nesting, numbers beyond any
// range, broken UTF-8, a byte-order mark, escapes and line ends.
const QList<QByteArray> &tokens()
{
    static const QList<QByteArray> pieces{QByteArray(100, '['),
                                          QByteArray(70, '{'),
                                          "[[[[",
                                          "{\"a\":",
                                          "1e400",
                                          "-1e-400",
                                          QByteArray(400, '9'),
                                          "18446744073709551616",
                                          "\xFF",
                                          "\xC3\x28",
                                          "\xEF\xBB\xBF",
                                          "\\u0000",
                                          "\\ud800",
                                          "\"",
                                          "\\",
                                          "null",
                                          "true",
                                          "0x1F",
                                          "\r\n",
                                          "\r\n\r\n",
                                          ":",
                                          ",",
                                          " HTTP/1.1",
                                          "Content-Length: 5\r\n",
                                          "Transfer-Encoding: chunked\r\n",
                                          "%00",
                                          "%2F..%2F"};
    return pieces;
}

QByteArray mutate(QByteArray input, QRandomGenerator &random)
{
    const int steps = 1 + int(random.bounded(4));
    for (int step = 0; step < steps; ++step) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(quint32(input.size() + 1)));
        switch (random.bounded(6)) {
        case 0:  // flip a byte
            if (at < input.size())
                input[at] = char(input[at] ^ (1 << random.bounded(8)));
            break;
        case 1:  // a random byte
            input.insert(at, char(random.bounded(256)));
            break;
        case 2:  // cut a piece out
            input.remove(at, qsizetype(random.bounded(16)) + 1);
            break;
        case 3:  // repeat a piece
            input.insert(at, input.mid(at, qsizetype(random.bounded(32)) + 1).repeated(int(random.bounded(8)) + 1));
            break;
        case 4:  // a special piece
            input.insert(at, tokens()[qsizetype(random.bounded(quint32(tokens().size())))]);
            break;
        default:  // cut the end off
            input.truncate(at);
            break;
        }
    }
    return input;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [mutations] [seconds]\n", argv[0]);
        return 2;
    }
    const int mutations = argc > 2 ? QByteArray(argv[2]).toInt() : 5000;
    const int seconds = argc > 3 ? QByteArray(argv[3]).toInt() : 60;

    std::vector<QByteArray> corpus;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            corpus.push_back(file.readAll());
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "no seed inputs in %s\n", argv[1]);
        return 2;
    }
    for (const QByteArray &seed : corpus)
        run(seed);

    QRandomGenerator random(20261216);
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    for (; done < mutations && clock.elapsed() < seconds * 1000; ++done)
        run(mutate(corpus[std::size_t(random.bounded(quint32(corpus.size())))], random));
    std::printf("%zu seeds and %d mutated inputs read in %lld ms\n", corpus.size(), done,
                static_cast<long long>(clock.elapsed()));
    return 0;
}
