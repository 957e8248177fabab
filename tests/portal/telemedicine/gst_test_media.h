// Test media for calls: live test sources and video sinks that count the
// frames they receive and keep the mean brightness of the latest one.
#pragma once

#include <gst/gst.h>
#include <gst/video/video.h>

#include <QList>
#include <atomic>

#include "gst_webrtc.h"

// Builds call media whose sinks report what reaches them, and watches whether a call's elements
// are freed. A sink's handoff callback writes its FrameCounter on a streaming thread while the
// test reads it from its own, hence the atomics. The counter belongs either to the sink itself
// (namedCountingMedia(), read with framesAt()) or to a CountingMedia that the test keeps. `luma`
// is -1 until a YUV frame has been measured.
struct FrameCounter {
    std::atomic<int> frames{0};
    std::atomic<int> luma{-1};
};

inline GstElement *countingSink(FrameCounter *counter)
{
    GstElement *sink = gst_element_factory_make("fakesink", nullptr);
    // fakesink emits "handoff" only when asked to. Without sync it takes frames as they come
    // instead of by the clock, and without async a state change does not wait for a first frame.
    g_object_set(sink, "signal-handoffs", TRUE, "sync", FALSE, "async", FALSE, nullptr);
    g_signal_connect(sink, "handoff", G_CALLBACK(+[](GstElement *, GstBuffer *buffer, GstPad *pad, gpointer data) {
                         auto *c = static_cast<FrameCounter *>(data);
                         GstCaps *caps = gst_pad_get_current_caps(pad);
                         GstVideoInfo info;
                         GstVideoFrame frame;
                         if (caps && gst_video_info_from_caps(&info, caps) && GST_VIDEO_INFO_IS_YUV(&info)
                             && gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
                             const auto *y = static_cast<const guint8 *>(GST_VIDEO_FRAME_COMP_DATA(&frame, 0));
                             // Rows may be padded, so a row starts at row * stride and not at row
                             // * width.
                             const int stride = GST_VIDEO_FRAME_COMP_STRIDE(&frame, 0);
                             quint64 sum = 0;
                             int n = 0;
                             // Every 8th pixel of every 8th row is enough for a mean: a 640x480
                             // frame gives 80 * 60 = 4800 samples.
                             for (int row = 0; row < GST_VIDEO_FRAME_COMP_HEIGHT(&frame, 0); row += 8)
                                 for (int col = 0; col < GST_VIDEO_FRAME_COMP_WIDTH(&frame, 0); col += 8, ++n)
                                     sum += y[row * stride + col];
                             c->luma = n ? int(sum / n) : -1;
                             gst_video_frame_unmap(&frame);
                         }
                         if (caps)
                             gst_caps_unref(caps);
                         // Raised after `luma` is stored, so a test that sees the new count also
                         // sees a brightness at least as recent. Frames that could not be mapped
                         // count too.
                         ++c->frames;
                     }),
                     counter);
    return sink;
}

// A counting sink named `name` ("local", "remote") that keeps its own
// counter, so that calls made by one engine still count apart.
inline GstElement *namedCountingSink(const char *name)
{
    auto *counter = new FrameCounter;
    GstElement *sink = countingSink(counter);
    gst_object_set_name(GST_OBJECT(sink), name);
    // The sink owns its counter from here on: the destroy callback deletes it when the sink is
    // finalised.
    g_object_set_data_full(G_OBJECT(sink), "frames", counter,
                           [](gpointer data) { delete static_cast<FrameCounter *>(data); });
    return sink;
}

// Frames the sink `name` of the connection's pipeline has received.
inline int framesAt(WebRtcPeerConnection *connection, const char *name)
{
    GstElement *pipeline = connection ? webRtcPipeline(connection) : nullptr;
    GstElement *sink = pipeline ? gst_bin_get_by_name(GST_BIN(pipeline), name) : nullptr;
    if (!sink)
        return 0;
    const auto *counter = static_cast<FrameCounter *>(g_object_get_data(G_OBJECT(sink), "frames"));
    const int frames = counter ? counter->frames.load() : 0;
    // gst_bin_get_by_name() returned a reference. It is released only after the count is read,
    // because the counter dies with the sink.
    gst_object_unref(sink);
    return frames;
}

inline WebRtcMediaFactory namedCountingMedia()
{
    return testMediaFactory([](bool remote) { return namedCountingSink(remote ? "remote" : "local"); });
}

// Two engines that count: local preview frames and remote frames apart.
struct CountingMedia {
    FrameCounter local;
    FrameCounter remote;
    WebRtcMediaFactory factory()
    {
        // The factory keeps `this`, and its sinks write into these members, so the object must
        // outlive every pipeline built from it.
        return testMediaFactory([this](bool isRemote) { return countingSink(isRemote ? &remote : &local); });
    }
};

// Every element inside a pipeline, watched until it is finalised.
struct ElementWatch {
    std::atomic<int> alive{0};
    void watch(GstElement *element)
    {
        ++alive;
        // A weak reference reports the finalisation without keeping the element alive. The
        // callback writes to this object, which must therefore outlive what it watches.
        g_object_weak_ref(
            G_OBJECT(element), [](gpointer data, GObject *) { --static_cast<ElementWatch *>(data)->alive; }, this);
        if (GST_IS_BIN(element)) {
            GstIterator *it = gst_bin_iterate_recurse(GST_BIN(element));
            GValue value = G_VALUE_INIT;
            while (gst_iterator_next(it, &value) == GST_ITERATOR_OK) {
                GstElement *child = GST_ELEMENT(g_value_get_object(&value));
                ++alive;
                g_object_weak_ref(
                    G_OBJECT(child), [](gpointer data, GObject *) { --static_cast<ElementWatch *>(data)->alive; },
                    this);
                // Drops the reference the iterator put in the value; held any longer, it would
                // itself keep the child alive.
                g_value_reset(&value);
            }
            g_value_unset(&value);
            gst_iterator_free(it);
        }
    }
};

// Returns the first element that is not installed, or an empty string when all are there, so that
// a test can skip and name the reason.
inline QString missingTestElement()
{
    for (const char *name : {"webrtcbin", "nicesrc", "videotestsrc", "audiotestsrc", "fakesink", "vp8enc", "opusenc",
                             "dtlssrtpenc", "srtpenc"}) {
        GstElementFactory *factory = gst_element_factory_find(name);
        if (!factory)
            return QString::fromLatin1(name);
        gst_object_unref(factory);
    }
    return {};
}
