/*
 * Streams microphone samples into a file whose WAV header is written twice. start() puts down a
 * header for zero bytes and lets the audio source write behind it; finishFile() later returns to
 * the beginning and fills in the real length. stop(), a further start() and the destructor all end
 * a recording through finishFile().
 */
#include "wav_audio_recorder.h"
#include "wav_header.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <stdexcept>

namespace {
QAudioFormat wavFormat()
{
    QAudioFormat format;
    format.setSampleRate(wav::sampleRate);
    format.setChannelCount(wav::channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}
}

WavAudioRecorder::WavAudioRecorder(QObject *parent) : AudioRecorder(parent) {}

WavAudioRecorder::~WavAudioRecorder()
{
    finishFile();
}

QCoro::Task<bool> WavAudioRecorder::hasPermission()
{
    const auto device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        co_return false;
    // A desktop grants access per device: the test is that a source starts.
    QAudioSource probe(device, wavFormat());
    auto *io = probe.start();
    const bool ok = io != nullptr && probe.error() == QAudio::NoError;
    probe.stop();
    co_return ok;
}

QCoro::Task<void> WavAudioRecorder::start(QString path)
{
    finishFile();
    const auto device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        throw std::runtime_error("no audio input device");
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(file->errorString().toStdString());
    file->write(wav::header(0));
    m_source = std::make_unique<QAudioSource>(device, wavFormat());
    // The source gets a raw pointer, so the file must already sit in the member that outlives this
    // call.
    m_file = std::move(file);
    m_source->start(m_file.get());
    if (m_source->error() != QAudio::NoError) {
        m_source.reset();
        m_file->remove();
        m_file.reset();
        throw std::runtime_error("the audio source did not start");
    }
    co_return;
}

bool WavAudioRecorder::isRecording() const
{
    return m_source != nullptr;
}

QCoro::Task<std::optional<QString>> WavAudioRecorder::stop()
{
    if (!m_source)
        co_return std::nullopt;
    // Read first, because finishFile() destroys the file object.
    const QString path = m_file->fileName();
    finishFile();
    co_return path;
}

void WavAudioRecorder::finishFile()
{
    if (m_source) {
        // The source writes into m_file, so it has to end before the length is measured.
        m_source->stop();
        m_source.reset();
    }
    if (m_file) {
        // A file of 88244 bytes holds 88244 - 44 = 88200 bytes of samples, one second of sound; a
        // file shorter than its header counts as 0.
        const auto dataBytes = static_cast<quint32>(qMax<qint64>(0, m_file->size() - wav::headerSize));
        m_file->seek(0);
        m_file->write(wav::header(dataBytes));
        m_file->close();
        m_file.reset();
    }
}
