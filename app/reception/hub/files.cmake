# The live queue and the LAN queue hub: queue entries, the live queue reply and cache, the hub's
# HTTP server, its client and the wire format.
list(APPEND APP_SOURCES
    reception/hub/hub_http_server.h reception/hub/hub_http_server.cpp
    reception/hub/hub_request_head.h reception/hub/hub_request_head.cpp
    reception/hub/lan_queue_hub.h reception/hub/lan_queue_hub.cpp
    reception/hub/live_queue_cache.h reception/hub/live_queue_cache.cpp
    reception/hub/live_queue_reply.h reception/hub/live_queue_reply.cpp
    reception/hub/queue_entry.h reception/hub/queue_entry.cpp
    reception/hub/queue_hub_client.h reception/hub/queue_hub_client.cpp
    reception/hub/queue_hub_wire.h reception/hub/queue_hub_wire.cpp
    reception/hub/queue_row_fields.h
)
