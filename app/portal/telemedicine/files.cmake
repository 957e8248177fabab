# The video consultation room and its call.
list(APPEND APP_SOURCES
    portal/telemedicine/call_signaling_client.h portal/telemedicine/call_signaling_client.cpp
    portal/telemedicine/video_consultation_room.h portal/telemedicine/video_consultation_room.cpp
)
list(APPEND APP_QML
    portal/telemedicine/RoomVideo.qml
    portal/telemedicine/VideoConsultationScreen.qml
)
