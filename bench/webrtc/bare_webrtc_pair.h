// The floor of a call's set-up: two bare webrtcbin peers in one pipeline of
// this process, each sending the sources and codecs the client's calls send
// (a live 640x480 test picture in VP8, silence in Opus, one bundle), the
// offer, the answer and the candidates handed straight from one to the other
// with no signalling, the remote streams decoded as the engine decodes them.
// Times, from PLAYING: both connected, and the first decoded remote frame on
// the offering side.
#pragma once

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include <QElapsedTimer>
#include <QTest>
#include <atomic>

// Builds two webrtcbin peers in one pipeline, lets them negotiate inside the process and times the
// result. run() builds and starts them, and from then on GStreamer's signals and promises drive
// the work: the offer, its answer and the candidates pass between the peers through other(). Each
// incoming media pad then gets a decoder, and each decoded pad ends in a fakesink. The callbacks
// reach this object through their data pointer, so it must outlive the pipeline, while run() polls
// the connection states and the frame counter.
class BareWebRtcPair
{
public:
    // -1 in a figure: not reached within the wait.
    struct Times {
        qint64 connectedMs = -1;
        qint64 firstFrameMs = -1;
    };

    // waitMs bounds each of the two waits, not their sum: with the default 10000, a run that
    // reaches neither goal takes about 20 s and returns -1 twice.
    Times run(int waitMs = 10000)
    {
        m_pipeline = gst_pipeline_new(nullptr);
        // peer() adds its elements to m_pipeline, so the pipeline must exist first; both members
        // must be set before PLAYING, since other() compares against them.
        m_offerer = peer();
        m_answerer = peer();
        // Connected on one peer only, so that a single side makes an offer, and before PLAYING, so
        // that the signal isn't missed.
        g_signal_connect(m_offerer, "on-negotiation-needed", G_CALLBACK(onNegotiationNeeded), this);
        QElapsedTimer clock;
        clock.start();
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
        Times times;
        if (QTest::qWaitFor([&] { return connected(m_offerer) && connected(m_answerer); }, waitMs))
            times.connectedMs = clock.elapsed();
        // Starts only after the first wait ends, so a frame decoded at 300 ms with the connection
        // up at 350 ms is reported as 350 ms or later.
        if (QTest::qWaitFor([&] { return m_frames.load() > 0; }, waitMs))
            times.firstFrameMs = clock.elapsed();
        // Going to NULL stops the streaming threads before the last reference is dropped; elements
        // must be in NULL when they are freed.
        gst_element_set_state(m_pipeline, GST_STATE_NULL);
        gst_object_unref(m_pipeline);
        m_pipeline = nullptr;
        return times;
    }

private:
    static GstElement *make(const char *factory) { return gst_element_factory_make(factory, nullptr); }

    static bool connected(GstElement *webrtc)
    {
        GstWebRTCPeerConnectionState state;
        g_object_get(webrtc, "connection-state", &state, nullptr);
        return state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED;
    }

    // Requests a new sink pad on webrtcbin for one stream. The caps fix the codec, payload type
    // and clock rate that the stream is negotiated with. Both elements must already be in the
    // pipeline, because a filtered link puts a capsfilter between them.
    static void link(GstElement *last, GstElement *webrtc, const char *caps)
    {
        GstCaps *filter = gst_caps_from_string(caps);
        GstPad *sink = gst_element_request_pad_simple(webrtc, "sink_%u");
        gst_element_link_pads_filtered(last, nullptr, webrtc, GST_PAD_NAME(sink), filter);
        gst_object_unref(sink);
        gst_caps_unref(filter);
    }

    GstElement *peer()
    {
        GstElement *webrtc = make("webrtcbin");
        g_object_set(webrtc, "bundle-policy", GST_WEBRTC_BUNDLE_POLICY_MAX_BUNDLE, nullptr);
        gst_bin_add(GST_BIN(m_pipeline), webrtc);

        GstElement *video = make("videotestsrc");
        // A live source paces its frames by the clock; otherwise it would produce them as fast as
        // the encoder takes them.
        g_object_set(video, "is-live", TRUE, nullptr);
        GstElement *size = make("capsfilter");
        GstCaps *caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, 640, "height", G_TYPE_INT, 480,
                                            "framerate", GST_TYPE_FRACTION, 30, 1, nullptr);
        g_object_set(size, "caps", caps, nullptr);
        gst_caps_unref(caps);
        GstElement *convert = make("videoconvert");
        GstElement *queue = make("queue");
        GstElement *encoder = make("vp8enc");
        // The deadline of 1 microsecond per frame selects the fastest encoding. It is a 64-bit
        // property passed through varargs, hence the constant macro. At 30 frames/s, 60 frames put
        // key frames at most 2 s apart.
        g_object_set(encoder, "deadline", G_GINT64_CONSTANT(1), "keyframe-max-dist", 60, nullptr);
        GstElement *payloader = make("rtpvp8pay");
        gst_bin_add_many(GST_BIN(m_pipeline), video, size, convert, queue, encoder, payloader, nullptr);
        gst_element_link_many(video, size, convert, queue, encoder, payloader, nullptr);
        link(payloader, webrtc, "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000");

        GstElement *audio = make("audiotestsrc");
        g_object_set(audio, "is-live", TRUE, "wave", 8 /* silence */, nullptr);
        GstElement *audioConvert = make("audioconvert");
        GstElement *resample = make("audioresample");
        GstElement *opus = make("opusenc");
        GstElement *audioPayloader = make("rtpopuspay");
        gst_bin_add_many(GST_BIN(m_pipeline), audio, audioConvert, resample, opus, audioPayloader, nullptr);
        gst_element_link_many(audio, audioConvert, resample, opus, audioPayloader, nullptr);
        // The payload type differs from the video's 96 because both streams share one bundled
        // transport.
        link(audioPayloader, webrtc, "application/x-rtp,media=audio,encoding-name=OPUS,payload=97,clock-rate=48000");

        g_signal_connect(webrtc, "on-ice-candidate", G_CALLBACK(onIceCandidate), this);
        g_signal_connect(webrtc, "pad-added", G_CALLBACK(onIncomingPad), this);
        return webrtc;
    }

    GstElement *other(GstElement *webrtc) const { return webrtc == m_offerer ? m_answerer : m_offerer; }

    static void onIceCandidate(GstElement *webrtc, guint line, gchar *candidate, gpointer data)
    {
        auto *self = static_cast<BareWebRtcPair *>(data);
        g_signal_emit_by_name(self->other(webrtc), "add-ice-candidate", line, candidate);
    }

    static void onNegotiationNeeded(GstElement *webrtc, gpointer data)
    {
        // The promise calls onOffer once the offer is ready, and that callback releases it.
        GstPromise *promise = gst_promise_new_with_change_func(onOffer, data, nullptr);
        g_signal_emit_by_name(webrtc, "create-offer", nullptr, promise);
    }

    // Sets `type` on `description`'s side locally and on the other remotely.
    static void hand(BareWebRtcPair *self, GstElement *from, GstWebRTCSessionDescription *description)
    {
        g_signal_emit_by_name(from, "set-local-description", description, nullptr);
        g_signal_emit_by_name(self->other(from), "set-remote-description", description, nullptr);
    }

    static void onOffer(GstPromise *promise, gpointer data)
    {
        auto *self = static_cast<BareWebRtcPair *>(data);
        GstWebRTCSessionDescription *offer = nullptr;
        // gst_structure_get returns a copy, which is freed below; it must be read before the
        // unref, as the promise owns the reply.
        gst_structure_get(gst_promise_get_reply(promise), "offer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &offer,
                          nullptr);
        gst_promise_unref(promise);
        hand(self, self->m_offerer, offer);
        gst_webrtc_session_description_free(offer);
        GstPromise *answered = gst_promise_new_with_change_func(onAnswer, data, nullptr);
        // Asked for only after hand() has given the answerer the offer, since an answer is made
        // from the remote description.
        g_signal_emit_by_name(self->m_answerer, "create-answer", nullptr, answered);
    }

    static void onAnswer(GstPromise *promise, gpointer data)
    {
        auto *self = static_cast<BareWebRtcPair *>(data);
        GstWebRTCSessionDescription *answer = nullptr;
        gst_structure_get(gst_promise_get_reply(promise), "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &answer,
                          nullptr);
        gst_promise_unref(promise);
        hand(self, self->m_answerer, answer);
        gst_webrtc_session_description_free(answer);
    }

    static void onIncomingPad(GstElement *webrtc, GstPad *pad, gpointer data)
    {
        // pad-added also reports sink pads; only source pads carry received media.
        if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC)
            return;
        auto *self = static_cast<BareWebRtcPair *>(data);
        GstElement *decoder = make("decodebin");
        g_signal_connect(decoder, "pad-added", G_CALLBACK(onDecodedPad), webrtc == self->m_offerer ? data : nullptr);
        gst_bin_add(GST_BIN(self->m_pipeline), decoder);
        // An element added to a running pipeline doesn't follow its state by itself, so the
        // decoder is started before data can reach it.
        gst_element_sync_state_with_parent(decoder);
        GstPad *sink = gst_element_get_static_pad(decoder, "sink");
        gst_pad_link(pad, sink);
        gst_object_unref(sink);
    }

    // Counts the offering side's decoded video frames; data is null for the answering side.
    static void onDecodedPad(GstElement *decoder, GstPad *pad, gpointer data)
    {
        // Found through the decoder because data is null on the answering side. The call returns a
        // reference, released at the end.
        GstElement *pipeline = GST_ELEMENT(gst_element_get_parent(decoder));
        if (!pipeline)
            return;
        GstCaps *caps = gst_pad_get_current_caps(pad);
        // A pad without negotiated caps yet is asked for what it can produce instead. The first
        // structure's name decides: "video/x-raw" counts as video, "audio/x-raw" doesn't.
        if (!caps)
            caps = gst_pad_query_caps(pad, nullptr);
        const bool video = g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "video/");
        gst_caps_unref(caps);
        GstElement *queue = make("queue");
        GstElement *sink = make("fakesink");
        // Without sync a frame counts on arrival, not at its presentation time; without async the
        // late-added sink doesn't make the pipeline wait for preroll.
        g_object_set(sink, "sync", FALSE, "async", FALSE, nullptr);
        if (video && data) {
            g_object_set(sink, "signal-handoffs", TRUE, nullptr);
            g_signal_connect(sink, "handoff", G_CALLBACK(+[](GstElement *, GstBuffer *, GstPad *, gpointer counted) {
                                 ++static_cast<BareWebRtcPair *>(counted)->m_frames;
                             }),
                             data);
        }
        gst_bin_add_many(GST_BIN(pipeline), queue, sink, nullptr);
        gst_element_link(queue, sink);
        // The sink starts before the queue, so the queue's thread never pushes into a sink that
        // isn't running.
        gst_element_sync_state_with_parent(sink);
        gst_element_sync_state_with_parent(queue);
        GstPad *queueSink = gst_element_get_static_pad(queue, "sink");
        gst_pad_link(pad, queueSink);
        gst_object_unref(queueSink);
        gst_object_unref(pipeline);
    }

    GstElement *m_pipeline = nullptr;
    GstElement *m_offerer = nullptr;
    GstElement *m_answerer = nullptr;
    // Atomic because a streaming thread increments it while run() reads it.
    std::atomic<int> m_frames{0};
};
