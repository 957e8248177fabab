list(APPEND APP_SOURCES
    net/json_read.h net/json_read.cpp
    net/api_error.h
    net/api_request.h
    net/request_pipeline.h net/request_pipeline.cpp
    net/http_exchange.h net/http_exchange.cpp net/delete_later.h
    net/api_client.h net/api_client.cpp
    net/cache_box_access.h
    net/session_store.h net/session_store.cpp
    net/error_messages.h net/error_messages.cpp
    net/reply_envelope.h
    net/url_paths.h net/url_paths.cpp
)
