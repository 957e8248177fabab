#include "gst_webrtc.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRunnable>
#include <QUrl>
#include <algorithm>
#include <bitset>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <stdexcept>
#include <utility>

namespace {

// A call allocates its video frames, encoder and decoder stores (hundreds of
// kilobytes each) on a dozen streaming threads. glibc raises its mmap
// threshold the first time such a block is freed; from then on those blocks
// come from the threads' own arenas, which keep them after the call ends,
// and each call adds some ten megabytes to the process. Pinning the
// threshold at its default keeps large blocks mapped on their own and
// unmapped when freed. Each new streaming thread may also open an arena of
// its own (up to eight per core), whose free blocks stay with it; a few
// arenas shared by all threads serve a desktop client as well and keep what
// a call leaves behind to what the next call reuses.
void keepLargeBuffersOutOfThreadArenas()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 4);
#endif
}

// Hands the small blocks a released call left free in the arenas back to
// the system.
void returnFreedCallMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool gstReady()
{
    static const bool ready = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        keepLargeBuffersOutOfThreadArenas();
        for (const char *name : {"webrtcbin", "vp8enc", "vp8dec", "opusenc", "opusdec", "rtpvp8pay", "rtpopuspay",
                                 "videoconvert", "audioconvert", "audioresample", "decodebin"}) {
            GstElementFactory *factory = gst_element_factory_find(name);
            if (!factory)
                return false;
            gst_object_unref(factory);
        }
        return true;
    }();
    return ready;
}

GstElement *make(const char *factory)
{
    GstElement *element = gst_element_factory_make(factory, nullptr);
    if (!element)
        throw std::runtime_error(std::string("missing GStreamer element ") + factory);
    return element;
}

// The first device of a class ("Video/Source", "Audio/Source"), or null.
GstDevice *firstDevice(const char *deviceClass)
{
    GstDeviceMonitor *monitor = gst_device_monitor_new();
    gst_device_monitor_add_filter(monitor, deviceClass, nullptr);
    GstDevice *device = nullptr;
    if (gst_device_monitor_start(monitor)) {
        GList *devices = gst_device_monitor_get_devices(monitor);
        if (devices)
            device = GST_DEVICE(gst_object_ref(devices->data));
        g_list_free_full(devices, gst_object_unref);
        gst_device_monitor_stop(monitor);
    }
    gst_object_unref(monitor);
    return device;
}

GstElement *liveTestSource(const char *factory)
{
    GstElement *source = make(factory);
    g_object_set(source, "is-live", TRUE, nullptr);
    return source;
}

// `element` followed by a caps filter, as one source with a "src" pad.
GstElement *filteredSource(GstElement *element, GstCaps *caps)
{
    GstElement *bin = gst_bin_new(nullptr);
    GstElement *filter = make("capsfilter");
    g_object_set(filter, "caps", caps, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(bin), element, filter, nullptr);
    gst_element_link(element, filter);
    GstPad *pad = gst_element_get_static_pad(filter, "src");
    gst_element_add_pad(bin, gst_ghost_pad_new("src", pad));
    gst_object_unref(pad);
    return bin;
}

// The camera at ideally 1280 x 720: that size where the device offers it
// uncompressed, else whatever it gives. A desktop has no front or back
// camera; the system's first one is the user's.
GstElement *cameraSource(GstDevice *device)
{
    GstElement *source = gst_device_create_element(device, nullptr);
    if (!source)
        return nullptr;
    GstCaps *ideal = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, 1280, "height", G_TYPE_INT, 720, nullptr);
    GstCaps *offered = gst_device_get_caps(device);
    const bool offersIdeal = offered && gst_caps_can_intersect(offered, ideal);
    if (offered)
        gst_caps_unref(offered);
    if (!offersIdeal) {
        gst_caps_unref(ideal);
        return source;
    }
    return filteredSource(source, ideal);
}

// Test media stands in for camera and microphone only when asked for, as a
// browser's fake-device switch: tests, benchmarks and the development
// stand-in set ORVANE_TEST_MEDIA=1. It is never a fallback for a device
// that is missing.
bool testMediaRequested()
{
    return qEnvironmentVariable("ORVANE_TEST_MEDIA") == QLatin1String("1");
}

// The test bars at 640 x 480, scrolling by `speed` pixels a frame; and a
// quiet tone.
GstElement *testPicture(int speed)
{
    GstElement *source = liveTestSource("videotestsrc");
    g_object_set(source, "horizontal-speed", speed, nullptr);
    return filteredSource(source,
                          gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, 640, "height", G_TYPE_INT, 480,
                                              "framerate", GST_TYPE_FRACTION, 30, 1, nullptr));
}
GstElement *testTone()
{
    GstElement *source = liveTestSource("audiotestsrc");
    g_object_set(source, "volume", 0.1, nullptr);
    return source;
}

WebRtcMediaFactory deviceMediaFactory()
{
    WebRtcMediaFactory factory;
    factory.videoSource = []() -> GstElement * {
        if (testMediaRequested())
            return testPicture(4);
        GstDevice *device = firstDevice("Video/Source");
        if (!device)
            return nullptr;
        GstElement *source = cameraSource(device);
        gst_object_unref(device);
        return source;
    };
    factory.audioSource = []() -> GstElement * {
        if (testMediaRequested())
            return testTone();
        GstDevice *device = firstDevice("Audio/Source");
        if (!device)
            return nullptr;
        GstElement *source = gst_device_create_element(device, nullptr);
        gst_object_unref(device);
        return source;
    };
    factory.videoSink = [](bool) { return make("qml6glsink"); };
    factory.audioSink = [] { return make("autoaudiosink"); };
    factory.missingDevices = [] {
        QStringList missing;
        if (testMediaRequested())
            return missing;
        for (const auto &[deviceClass, name] : {std::pair{"Video/Source", "camera"}, {"Audio/Source", "microphone"}}) {
            if (GstDevice *device = firstDevice(deviceClass))
                gst_object_unref(device);
            else
                missing << QString::fromLatin1(name);
        }
        return missing;
    };
    factory.testMedia = testMediaRequested;
    return factory;
}

QString sdpText(const GstSDPMessage *sdp)
{
    gchar *text = gst_sdp_message_as_text(sdp);
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

QStringList mediaIds(const GstSDPMessage *sdp)
{
    QStringList mids;
    for (guint i = 0; i < gst_sdp_message_medias_len(sdp); ++i) {
        const char *mid = gst_sdp_media_get_attribute_val(gst_sdp_message_get_media(sdp, i), "mid");
        mids << (mid ? QString::fromUtf8(mid) : QString());
    }
    return mids;
}

WebRtcPeerConnection::State stateOf(GstWebRTCPeerConnectionState state)
{
    using S = WebRtcPeerConnection::State;
    switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW:
        return S::idle;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
        return S::connecting;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
        return S::connected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
        return S::disconnected;
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
        return S::failed;
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
        return S::closed;
    }
    return S::failed;
}

// Brings freshly added elements to the pipeline's state, listed from the
// far end of the chain back to the source. A live source started before the
// element behind it pushes into a pad that still flushes and stops for good
// without an error, and its stream never reaches the other side.
void startSinkFirst(std::initializer_list<GstElement *> elements)
{
    for (GstElement *element : elements)
        gst_element_sync_state_with_parent(element);
}

class GstPeerConnection;

// The streaming threads' way to the connection: they post to its thread
// while it lives; the connection clears `owner` before it goes.
struct Bridge {
    std::mutex mutex;
    GstPeerConnection *owner = nullptr;
    template <typename F>
    void post(F f);
};

// Where one video stream is drawn. For qml6glsink the sink waits, locked in
// NULL and behind a closed valve, until the room gives it its QML item; it
// is started from a render job of the item's window, as the sink requires.
class GstVideoOutput : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *item READ item WRITE setItem NOTIFY itemChanged)
public:
    GstVideoOutput(GstElement *sink, QObject *parent) : QObject(parent), m_sink(GST_ELEMENT(gst_object_ref_sink(sink)))
    {
        m_needsItem = g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "widget") != nullptr;
    }
    ~GstVideoOutput() override { gst_object_unref(m_sink); }

    QObject *item() const { return m_item; }
    void setItem(QObject *item)
    {
        if (m_item == item)
            return;
        m_item = item;
        if (m_needsItem)
            g_object_set(m_sink, "widget", static_cast<gpointer>(item), nullptr);
        emit itemChanged();
        startWhenReady();
    }

    // Adds the sink (and for GL its upload) to the pipeline and links `from`
    // to it; called on a streaming thread when the stream appears.
    void attach(GstElement *pipeline, GstElement *from)
    {
        std::lock_guard lock(m_mutex);
        if (!m_needsItem) {
            gst_bin_add(GST_BIN(pipeline), m_sink);
            gst_element_link(from, m_sink);
            gst_element_sync_state_with_parent(m_sink);
            return;
        }
        m_valve = make("valve");
        g_object_set(m_valve, "drop", TRUE, nullptr);
        m_upload = make("glupload");
        m_convert = make("glcolorconvert");
        gst_bin_add_many(GST_BIN(pipeline), m_valve, m_upload, m_convert, m_sink, nullptr);
        for (GstElement *e : {m_upload, m_convert, m_sink})
            gst_element_set_locked_state(e, TRUE);
        gst_element_link_many(from, m_valve, m_upload, m_convert, m_sink, nullptr);
        gst_element_sync_state_with_parent(m_valve);
    }
public slots:
    // On the Qt thread, after attach.
    void startWhenReady()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_valve || m_started)
                return;
        }
        auto *quickItem = qobject_cast<QQuickItem *>(m_item.data());
        if (!quickItem || !quickItem->window())
            return;
        QQuickWindow *window = quickItem->window();
        // The sink takes its GL context from the item, which has one once the
        // window's scene graph initialised it. That happens on the render
        // thread, so the item is asked again once the wait is in place: a
        // change between the first look and the connection is not lost.
        if (!quickItem->property("itemInitialized").toBool()) {
            connect(quickItem, SIGNAL(itemInitializedChanged()), this, SLOT(startWhenReady()),
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
            if (!quickItem->property("itemInitialized").toBool()) {
                window->update();
                return;
            }
        }
        m_started = true;
        GstElement *valve = GST_ELEMENT(gst_object_ref(m_valve));
        // Sink first: it holds the window's GL display and context, and the
        // upload and convert ask downstream for them as they leave NULL. An
        // upload started before its sink finds none, opens a display of its
        // own and fills textures the window cannot draw.
        GstElement *elements[] = {GST_ELEMENT(gst_object_ref(m_sink)), GST_ELEMENT(gst_object_ref(m_convert)),
                                  GST_ELEMENT(gst_object_ref(m_upload))};
        window->scheduleRenderJob(QRunnable::create([valve, elements] {
                                      for (GstElement *e : elements) {
                                          gst_element_set_locked_state(e, FALSE);
                                          gst_element_sync_state_with_parent(e);
                                          gst_object_unref(e);
                                      }
                                      g_object_set(valve, "drop", FALSE, nullptr);
                                      gst_object_unref(valve);
                                  }),
                                  QQuickWindow::BeforeSynchronizingStage);
        window->update();
    }

signals:
    void itemChanged();

private:
    GstElement *m_sink;
    bool m_needsItem = false;
    QPointer<QObject> m_item;
    std::mutex m_mutex;
    GstElement *m_valve = nullptr;
    GstElement *m_upload = nullptr;
    GstElement *m_convert = nullptr;
    bool m_started = false;
};

class GstPeerConnection : public WebRtcPeerConnection
{
    Q_OBJECT
public:
    GstPeerConnection(const WebRtcMediaFactory &factory, const GstWebRtc::IceUris &ice,
                      const QStringList &localAddresses)
        : m_factory(factory), m_bridge(std::make_shared<Bridge>())
    {
        m_bridge->owner = this;
        m_pipeline = gst_pipeline_new(nullptr);
        m_webrtc = make("webrtcbin");
        g_object_set(m_webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
        if (!ice.stunServer.isEmpty())
            g_object_set(m_webrtc, "stun-server", ice.stunServer.toUtf8().constData(), nullptr);
        for (const QString &turn : ice.turnServers) {
            gboolean added = FALSE;
            g_signal_emit_by_name(m_webrtc, "add-turn-server", turn.toUtf8().constData(), &added);
        }
        if (!localAddresses.isEmpty()) {
            GstWebRTCICE *agent = nullptr;
            g_object_get(m_webrtc, "ice-agent", &agent, nullptr);
            for (const QString &address : localAddresses) {
                gboolean added = FALSE;
                g_signal_emit_by_name(agent, "add-local-ip-address", address.toUtf8().constData(), &added);
            }
            gst_object_unref(agent);
        }
        gst_bin_add(GST_BIN(m_pipeline), m_webrtc);
        Bridge *bridge = m_bridge.get();
        g_signal_connect(m_webrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), bridge);
        g_signal_connect(m_webrtc, "notify::connection-state", G_CALLBACK(onConnectionState), bridge);
        g_signal_connect(m_webrtc, "pad-added", G_CALLBACK(onIncomingPad), bridge);
        m_remoteOutput = new GstVideoOutput(m_factory.videoSink(true), this);
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }
    ~GstPeerConnection() override
    {
        close();
        gst_object_unref(m_pipeline);
        returnFreedCallMemory();
    }

    GstElement *pipeline() const { return m_pipeline; }

    QCoro::Task<void> addLocalMedia(bool audio, bool video) override
    {
        if (m_closed)
            throw std::runtime_error("connection closed");
        if (m_factory.missingDevices)
            m_missing = m_factory.missingDevices();
        m_testMedia = m_factory.testMedia && m_factory.testMedia();
        // Nothing is opened when a device is missing: no half a call.
        GstElement *videoSource = video ? m_factory.videoSource() : nullptr;
        GstElement *audioSource = audio ? m_factory.audioSource() : nullptr;
        if ((video && !videoSource) || (audio && !audioSource)) {
            for (GstElement *source : {videoSource, audioSource})
                if (source)
                    gst_object_unref(gst_object_ref_sink(source));
            if (video && !videoSource && !m_missing.contains(QLatin1String("camera")))
                m_missing << QStringLiteral("camera");
            if (audio && !audioSource && !m_missing.contains(QLatin1String("microphone")))
                m_missing << QStringLiteral("microphone");
            throw std::runtime_error("camera or microphone missing");
        }
        if (video) {
            GstElement *source = videoSource;
            GstElement *convert = make("videoconvert");
            m_cameraGate = make("videobalance");
            GstElement *tee = make("tee");
            GstElement *sendQueue = make("queue");
            GstElement *encoder = make("vp8enc");
            g_object_set(encoder, "deadline", G_GINT64_CONSTANT(1), "keyframe-max-dist", 60, nullptr);
            GstElement *payloader = make("rtpvp8pay");
            GstElement *previewQueue = make("queue");
            GstElement *previewConvert = make("videoconvert");
            gst_bin_add_many(GST_BIN(m_pipeline), source, convert, m_cameraGate, tee, sendQueue, encoder, payloader,
                             previewQueue, previewConvert, nullptr);
            gst_element_link_many(source, convert, m_cameraGate, tee, nullptr);
            gst_element_link_many(tee, sendQueue, encoder, nullptr);
            gst_element_link_many(tee, previewQueue, previewConvert, nullptr);
            linkToWebRtc(encoder, payloader, {"video", "VP8", 90000, 96});
            // The preview is drawn as it is captured, not on the call's clock.
            GstElement *previewSink = m_factory.videoSink(false);
            g_object_set(previewSink, "sync", FALSE, nullptr);
            m_localOutput = new GstVideoOutput(previewSink, this);
            m_localOutput->attach(m_pipeline, previewConvert);
            startSinkFirst({previewConvert, previewQueue, encoder, sendQueue, tee, m_cameraGate, convert, source});
            m_localOutput->startWhenReady();
        }
        if (audio) {
            GstElement *source = audioSource;
            GstElement *convert = make("audioconvert");
            GstElement *resample = make("audioresample");
            m_microphoneGate = make("volume");
            GstElement *encoder = make("opusenc");
            GstElement *payloader = make("rtpopuspay");
            gst_bin_add_many(GST_BIN(m_pipeline), source, convert, resample, m_microphoneGate, encoder, payloader,
                             nullptr);
            gst_element_link_many(source, convert, resample, m_microphoneGate, encoder, nullptr);
            linkToWebRtc(encoder, payloader, {"audio", "OPUS", 48000, 97});
            startSinkFirst({encoder, m_microphoneGate, resample, convert, source});
        }
        co_return;
    }

    QCoro::Task<QString> createOffer() override
    {
        QPointer<GstPeerConnection> self(this);
        co_await startSending(nullptr);
        if (!self)
            throw std::runtime_error("connection closed");
        co_return co_await describe("create-offer", "offer");
    }
    QCoro::Task<QString> createAnswer() override { co_return co_await describe("create-answer", "answer"); }

    QCoro::Task<void> setLocalDescription(QString type, QString sdp) override
    {
        GstSDPMessage *message = parse(sdp);
        m_localMids = mediaIds(message);
        co_await describe("set-local-description", nullptr, description(type, message));
    }
    QCoro::Task<void> setRemoteDescription(QString type, QString sdp) override
    {
        GstSDPMessage *message = parse(sdp);
        m_remoteMids = mediaIds(message);
        if (type == QLatin1String("offer")) {
            QPointer<GstPeerConnection> self(this);
            co_await startSending(message);
            if (!self) {
                gst_sdp_message_free(message);
                throw std::runtime_error("connection closed");
            }
        }
        co_await describe("set-remote-description", nullptr, description(type, message));
    }

    void addIceCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate) override
    {
        if (m_closed || candidate.isEmpty())
            return;
        int line = sdpMLineIndex;
        if (line < 0)
            line = int(m_remoteMids.indexOf(sdpMid));
        if (line < 0)
            return;
        g_signal_emit_by_name(m_webrtc, "add-ice-candidate", guint(line), candidate.toUtf8().constData());
    }

    void setMicrophoneEnabled(bool enabled) override
    {
        if (m_microphoneGate)
            g_object_set(m_microphoneGate, "mute", !enabled, nullptr);
    }
    void setCameraEnabled(bool enabled) override
    {
        // A disabled camera sends black frames, as a disabled track does.
        if (m_cameraGate)
            g_object_set(m_cameraGate, "brightness", enabled ? 0.0 : -1.0, "contrast", enabled ? 1.0 : 0.0,
                         "saturation", enabled ? 1.0 : 0.0, nullptr);
    }
    QStringList missingDevices() const override { return m_missing; }
    bool usesTestMedia() const override { return m_testMedia; }

    void close() override
    {
        if (m_closed)
            return;
        m_closed = true;
        {
            std::lock_guard lock(m_bridge->mutex);
            m_bridge->owner = nullptr;
        }
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        g_signal_handlers_disconnect_by_data(m_webrtc, m_bridge.get());
        // Sinks and pads that decodebin made are released with the pipeline.
        GstIterator *it = gst_bin_iterate_elements(GST_BIN(m_pipeline));
        GValue value = G_VALUE_INIT;
        QList<GstElement *> children;
        while (gst_iterator_next(it, &value) == GST_ITERATOR_OK) {
            children << GST_ELEMENT(g_value_get_object(&value));
            g_value_reset(&value);
        }
        g_value_unset(&value);
        gst_iterator_free(it);
        for (GstElement *child : children) {
            g_signal_handlers_disconnect_by_data(child, m_bridge.get());
            gst_bin_remove(GST_BIN(m_pipeline), child);
        }
        m_cameraGate = m_microphoneGate = nullptr;
        for (const LocalMedia &media : std::as_const(m_localMedia))
            gst_object_unref(media.pad);
        m_localMedia.clear();
        emit stateChanged(State::closed);
        emit promiseReplied(0, {}, QStringLiteral("connection closed"));
    }

    QObject *localVideo() const override { return m_localOutput; }
    QObject *remoteVideo() const override { return m_remoteOutput; }

signals:
    void promiseReplied(quint64 id, const QString &sdp, const QString &error);

private:
    struct PromiseContext {
        std::shared_ptr<Bridge> bridge;
        quint64 id;
        const char *field;
    };

    static GstWebRTCSessionDescription *description(const QString &type, GstSDPMessage *message)
    {
        return gst_webrtc_session_description_new(
            type == QLatin1String("offer") ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, message);
    }
    static GstSDPMessage *parse(const QString &sdp)
    {
        GstSDPMessage *message = nullptr;
        if (gst_sdp_message_new_from_text(sdp.toUtf8().constData(), &message) != GST_SDP_OK
            || gst_sdp_message_medias_len(message) == 0) {
            if (message)
                gst_sdp_message_free(message);
            throw std::runtime_error("unreadable session description");
        }
        return message;
    }

    // Emits one of webrtcbin's promise signals and waits on the Qt thread for
    // its reply: the session description under `field`, or nothing.
    QCoro::Task<QString> describe(const char *signal, const char *field, GstWebRTCSessionDescription *desc = nullptr)
    {
        if (m_closed) {
            if (desc)
                gst_webrtc_session_description_free(desc);
            throw std::runtime_error("connection closed");
        }
        const quint64 id = ++m_lastPromise;
        auto *context = new PromiseContext{m_bridge, id, field};
        GstPromise *promise = gst_promise_new_with_change_func(
            onPromise, context, [](gpointer data) { delete static_cast<PromiseContext *>(data); });
        if (desc) {
            g_signal_emit_by_name(m_webrtc, signal, desc, promise);
            gst_webrtc_session_description_free(desc);
        } else {
            g_signal_emit_by_name(m_webrtc, signal, nullptr, promise);
        }
        for (;;) {
            const auto [replyId, sdp, error] = co_await qCoro(this, &GstPeerConnection::promiseReplied);
            if (replyId != id && replyId != 0)
                continue;
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
            co_return sdp;
        }
    }

    static void onPromise(GstPromise *promise, gpointer data)
    {
        auto *context = static_cast<PromiseContext *>(data);
        QString sdp, error;
        if (gst_promise_wait(promise) != GST_PROMISE_RESULT_REPLIED) {
            error = QStringLiteral("no reply");
        } else if (const GstStructure *reply = gst_promise_get_reply(promise)) {
            if (gst_structure_has_field(reply, "error")) {
                GError *gerror = nullptr;
                gst_structure_get(reply, "error", G_TYPE_ERROR, &gerror, nullptr);
                error = gerror ? QString::fromUtf8(gerror->message) : QStringLiteral("refused");
                g_clear_error(&gerror);
            } else if (context->field) {
                GstWebRTCSessionDescription *desc = nullptr;
                gst_structure_get(reply, context->field, GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &desc, nullptr);
                if (desc) {
                    sdp = sdpText(desc->sdp);
                    gst_webrtc_session_description_free(desc);
                } else {
                    error = QStringLiteral("no session description");
                }
            }
        } else if (context->field) {
            error = QStringLiteral("no session description");
        }
        const quint64 id = context->id;
        context->bridge->post([id, sdp, error](GstPeerConnection *self) { emit self->promiseReplied(id, sdp, error); });
        gst_promise_unref(promise);
    }

    // One kind of local media as its RTP enters webrtcbin.
    struct LocalMedia {
        const char *media;
        const char *encoding;
        int clockRate;
        int payloadType;
        GstElement *gate = nullptr;
        GstElement *filter = nullptr;
        GstPad *pad = nullptr;

        GstCaps *caps() const
        {
            return gst_caps_new_simple("application/x-rtp", "media", G_TYPE_STRING, media, "encoding-name",
                                       G_TYPE_STRING, encoding, "payload", G_TYPE_INT, payloadType, "clock-rate",
                                       G_TYPE_INT, clockRate, nullptr);
        }
        // Whether webrtcbin has caps of this media with its payload type.
        bool arrived() const
        {
            GstCaps *current = gst_pad_get_current_caps(pad);
            if (!current)
                return false;
            int type = -1;
            gst_structure_get_int(gst_caps_get_structure(current, 0), "payload", &type);
            gst_caps_unref(current);
            return type == payloadType;
        }
    };

    // The payload type that the offer's first format of `media`'s codec
    // has, or -1 when it offers that codec nowhere. One pass over the
    // rtpmap lines and one over the formats, whatever the offer holds.
    static int offeredPayloadType(const GstSDPMessage *offer, const LocalMedia &media)
    {
        for (guint i = 0; i < gst_sdp_message_medias_len(offer); ++i) {
            const GstSDPMedia *section = gst_sdp_message_get_media(offer, i);
            // A bundled section may have port 0 (bundle-only): its formats count.
            if (g_strcmp0(gst_sdp_media_get_media(section), media.media) != 0)
                continue;
            std::bitset<128> ours;
            for (guint a = 0; a < gst_sdp_media_attributes_len(section); ++a) {
                const GstSDPAttribute *attribute = gst_sdp_media_get_attribute(section, a);
                if (g_strcmp0(attribute->key, "rtpmap") != 0 || !attribute->value)
                    continue;
                // "<type> <encoding>/<clock rate>[/<channels>]"
                const QList<QByteArray> map = QByteArray(attribute->value).split(' ');
                const QList<QByteArray> codec = map.value(1).split('/');
                bool ok = false;
                const int type = map[0].toInt(&ok);
                if (ok && type >= 0 && type < 128 && codec.size() >= 2
                    && codec[0].compare(media.encoding, Qt::CaseInsensitive) == 0
                    && codec[1].toInt() == media.clockRate)
                    ours.set(std::size_t(type));
            }
            for (guint f = 0; f < gst_sdp_media_formats_len(section); ++f) {
                bool ok = false;
                const int type = QByteArray(gst_sdp_media_get_format(section, f)).toInt(&ok);
                if (ok && type >= 0 && type < 128 && ours.test(std::size_t(type)))
                    return type;
            }
        }
        return -1;
    }

    // webrtcbin answers an m-line only from a transceiver whose caps match
    // the offer's, payload type included, and gives any other a new
    // receive-only transceiver: that medium would go unsent. A payloader
    // takes its payload type from the caps behind it as its first input
    // caps arrive, and never again. So each encoded stream waits at a closed
    // gate until the first description: the other side's offer gives the
    // payload types of our codecs (a browser's Opus is 111), our own offer
    // keeps ours. The gates then open, and the description waits until the
    // caps have reached webrtcbin: only then do its transceivers know their
    // kind, so that an offer is matched to them.
    QCoro::Task<void> startSending(const GstSDPMessage *offer)
    {
        if (m_sending)
            co_return;
        m_sending = true;
        for (LocalMedia &media : m_localMedia) {
            if (const int type = offer ? offeredPayloadType(offer, media) : -1; type >= 0)
                media.payloadType = type;
            GstCaps *caps = media.caps();
            g_object_set(media.filter, "caps", caps, nullptr);
            gst_caps_unref(caps);
            g_object_set(media.gate, "drop", FALSE, nullptr);
        }
        co_await untilWebRtcHasCaps();
    }

    // Waits (a while at most) until the caps of every local medium, as they
    // are now, have reached webrtcbin.
    QCoro::Task<void> untilWebRtcHasCaps()
    {
        QPointer<GstPeerConnection> self(this);
        for (int waited = 0; waited < 2000 && !m_closed; waited += 10) {
            if (std::all_of(m_localMedia.cbegin(), m_localMedia.cend(),
                            [](const LocalMedia &media) { return media.arrived(); }))
                co_return;
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            if (!self)
                co_return;
        }
    }

    // encoder ! gate ! payloader ! caps filter ! webrtcbin, the gate closed.
    void linkToWebRtc(GstElement *encoder, GstElement *payloader, LocalMedia media)
    {
        GstElement *gate = make("valve");
        g_object_set(gate, "drop", TRUE, nullptr);
        GstCaps *rtpCaps = media.caps();
        GstElement *filter = make("capsfilter");
        g_object_set(filter, "caps", rtpCaps, nullptr);
        gst_bin_add_many(GST_BIN(m_pipeline), gate, filter, nullptr);
        gst_element_link_many(encoder, gate, payloader, filter, nullptr);
        GstPad *sink = gst_element_request_pad_simple(m_webrtc, "sink_%u");
        media.gate = gate;
        media.filter = filter;
        media.pad = sink;
        m_localMedia << media;
        GstPad *src = gst_element_get_static_pad(filter, "src");
        gst_pad_link(src, sink);
        GstWebRTCRTPTransceiver *transceiver = nullptr;
        g_object_get(sink, "transceiver", &transceiver, nullptr);
        if (transceiver) {
            g_object_set(transceiver, "direction", GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_SENDRECV, nullptr);
            gst_object_unref(transceiver);
        }
        gst_object_unref(src);
        gst_caps_unref(rtpCaps);
        startSinkFirst({filter, payloader, gate});
    }

    static void onIceCandidate(GstElement *, guint line, gchar *candidate, gpointer data)
    {
        const QString text = QString::fromUtf8(candidate);
        static_cast<Bridge *>(data)->post([line, text](GstPeerConnection *self) {
            emit self->iceCandidate(self->m_localMids.value(int(line)), int(line), text);
        });
    }
    static void onConnectionState(GstElement *webrtc, GParamSpec *, gpointer data)
    {
        GstWebRTCPeerConnectionState state;
        g_object_get(webrtc, "connection-state", &state, nullptr);
        static_cast<Bridge *>(data)->post([state](GstPeerConnection *self) {
            if (!self->m_closed)
                emit self->stateChanged(stateOf(state));
        });
    }
    // A stream of the other side: decoded, then drawn or played.
    static void onIncomingPad(GstElement *webrtc, GstPad *pad, gpointer data)
    {
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        GstElement *pipeline = GST_ELEMENT(gst_element_get_parent(webrtc));
        if (!pipeline)
            return;
        GstElement *decoder = gst_element_factory_make("decodebin", nullptr);
        g_signal_connect(decoder, "pad-added", G_CALLBACK(onDecodedPad), data);
        gst_bin_add(GST_BIN(pipeline), decoder);
        gst_element_sync_state_with_parent(decoder);
        GstPad *sink = gst_element_get_static_pad(decoder, "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
        gst_object_unref(pipeline);
    }
    static void onDecodedPad(GstElement *decoder, GstPad *pad, gpointer data)
    {
        GstCaps *caps = gst_pad_get_current_caps(pad);
        if (!caps)
            caps = gst_pad_query_caps(pad, nullptr);
        const QString name = QString::fromUtf8(gst_structure_get_name(gst_caps_get_structure(caps, 0)));
        gst_caps_unref(caps);
        auto *bridge = static_cast<Bridge *>(data);
        GstElement *pipeline = GST_ELEMENT(gst_element_get_parent(decoder));
        if (!pipeline)
            return;
        const bool video = name.startsWith(QLatin1String("video/"));
        GstElement *first = nullptr;
        if (video) {
            GstElement *queue = gst_element_factory_make("queue", nullptr);
            GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
            gst_bin_add_many(GST_BIN(pipeline), queue, convert, nullptr);
            gst_element_link(queue, convert);
            std::unique_lock lock(bridge->mutex);
            if (bridge->owner)
                bridge->owner->m_remoteOutput->attach(pipeline, convert);
            lock.unlock();
            startSinkFirst({convert, queue});
            first = queue;
        } else if (name.startsWith(QLatin1String("audio/"))) {
            GstElement *queue = gst_element_factory_make("queue", nullptr);
            GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
            GstElement *resample = gst_element_factory_make("audioresample", nullptr);
            GstElement *sink = nullptr;
            {
                std::lock_guard lock(bridge->mutex);
                if (bridge->owner)
                    sink = bridge->owner->m_factory.audioSink();
            }
            if (!sink) {
                gst_object_unref(pipeline);
                return;
            }
            gst_bin_add_many(GST_BIN(pipeline), queue, convert, resample, sink, nullptr);
            gst_element_link_many(queue, convert, resample, sink, nullptr);
            startSinkFirst({sink, resample, convert, queue});
            first = queue;
        }
        if (first) {
            GstPad *sink = gst_element_get_static_pad(first, "sink");
            gst_pad_link(pad, sink);
            gst_object_unref(sink);
            const QString kind = video ? QStringLiteral("video") : QStringLiteral("audio");
            bridge->post([kind](GstPeerConnection *self) {
                if (kind == QLatin1String("video"))
                    self->m_remoteOutput->startWhenReady();
                emit self->remoteTrackAdded(kind);
            });
        }
        gst_object_unref(pipeline);
    }

    friend struct Bridge;
    WebRtcMediaFactory m_factory;
    std::shared_ptr<Bridge> m_bridge;
    GstElement *m_pipeline = nullptr;
    GstElement *m_webrtc = nullptr;
    GstElement *m_cameraGate = nullptr;
    GstElement *m_microphoneGate = nullptr;
    GstVideoOutput *m_localOutput = nullptr;
    GstVideoOutput *m_remoteOutput = nullptr;
    QStringList m_localMids;
    QStringList m_remoteMids;
    // The local media, their webrtcbin sink pads held until close.
    QList<LocalMedia> m_localMedia;
    QStringList m_missing;
    bool m_testMedia = false;
    quint64 m_lastPromise = 0;
    // The gates of the local media are open.
    bool m_sending = false;
    bool m_closed = false;
};

template <typename F>
void Bridge::post(F f)
{
    std::lock_guard lock(mutex);
    if (!owner)
        return;
    GstPeerConnection *target = owner;
    QMetaObject::invokeMethod(
        target, [target, f = std::move(f)] { f(target); }, Qt::QueuedConnection);
}

}  // namespace

GstElement *webRtcPipeline(WebRtcPeerConnection *connection)
{
    auto *gst = dynamic_cast<GstPeerConnection *>(connection);
    return gst ? gst->pipeline() : nullptr;
}

WebRtcMediaFactory testMediaFactory(std::function<GstElement *(bool remote)> videoSink)
{
    WebRtcMediaFactory factory;
    factory.videoSource = [] { return testPicture(0); };
    factory.audioSource = [] {
        GstElement *source = liveTestSource("audiotestsrc");
        g_object_set(source, "wave", 8 /* silence */, nullptr);
        return source;
    };
    factory.videoSink = std::move(videoSink);
    factory.audioSink = [] {
        GstElement *sink = make("fakesink");
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        return sink;
    };
    return factory;
}

GstWebRtc::GstWebRtc(QObject *parent) : WebRtc(parent), m_factory(deviceMediaFactory()) {}

bool GstWebRtc::isAvailable() const
{
    return gstReady();
}

std::unique_ptr<WebRtcPeerConnection> GstWebRtc::createPeerConnection(const QJsonArray &iceServers)
{
    if (!isAvailable())
        return nullptr;
    return std::make_unique<GstPeerConnection>(m_factory, iceUris(iceServers), m_localAddresses);
}

GstWebRtc::IceUris GstWebRtc::iceUris(const QJsonArray &iceServers)
{
    IceUris uris;
    const auto encode = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
    for (const QJsonValue &entry : iceServers) {
        const QJsonObject server = entry.toObject();
        QStringList urls;
        if (server.value(QLatin1String("urls")).isArray()) {
            for (const QJsonValue &url : server.value(QLatin1String("urls")).toArray())
                urls << url.toString();
        } else {
            urls << server.value(QLatin1String("urls")).toString(server.value(QLatin1String("url")).toString());
        }
        const QString user = server.value(QLatin1String("username")).toString();
        const QString credential = server.value(QLatin1String("credential")).toString();
        for (const QString &url : urls) {
            const qsizetype colon = url.indexOf(QLatin1Char(':'));
            if (colon <= 0)
                continue;
            const QString scheme = url.left(colon).toLower();
            QString rest = url.mid(colon + 1);
            if (rest.startsWith(QLatin1String("//")))
                rest = rest.mid(2);
            if (scheme == QLatin1String("stun") || scheme == QLatin1String("stuns")) {
                if (uris.stunServer.isEmpty())
                    uris.stunServer = QStringLiteral("stun://") + rest.section(QLatin1Char('?'), 0, 0);
            } else if (scheme == QLatin1String("turn") || scheme == QLatin1String("turns")) {
                uris.turnServers << scheme + QStringLiteral("://") + encode(user) + QLatin1Char(':')
                        + encode(credential) + QLatin1Char('@') + rest;
            }
        }
    }
    return uris;
}

#include "gst_webrtc.moc"
