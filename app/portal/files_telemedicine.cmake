# The video consultation room and its call.
list(APPEND APP_SOURCES
    portal/call_signaling_client.h portal/call_signaling_client.cpp
)
list(APPEND APP_SOURCES
    portal/video_consultation_room.h portal/video_consultation_room.cpp
)
list(APPEND APP_QML
    portal/VideoConsultationScreen.qml
    portal/RoomVideo.qml
)
