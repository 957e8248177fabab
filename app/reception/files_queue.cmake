list(APPEND APP_SOURCES
    reception/queue_entry.h reception/queue_entry.cpp reception/queue_row_fields.h
    reception/live_queue_reply.h reception/live_queue_reply.cpp
    reception/queue_hub_wire.h
    reception/live_queue_cache.h reception/live_queue_cache.cpp
    reception/hub_http_server.h reception/hub_http_server.cpp
    reception/hub_request_head.h reception/hub_request_head.cpp
    reception/lan_queue_hub.h reception/lan_queue_hub.cpp
    reception/queue_hub_client.h reception/queue_hub_client.cpp
)
