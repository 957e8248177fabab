# The API client and its request pipeline, error messages, URL paths, the session and box stores,
# start-up storage, the build environment and the offline sync queue.
list(APPEND APP_SOURCES
    net/api_client.h net/api_client.cpp
    net/api_error.h
    net/api_request.h
    net/box_background_writer.h net/box_background_writer.cpp
    net/box_store.h net/box_store.cpp
    net/build_environment.h net/build_environment.cpp
    net/cache_box_access.h
    net/client_links.h net/client_links.cpp
    net/delete_later.h
    net/error_messages.h net/error_messages.cpp
    net/http_exchange.h net/http_exchange.cpp
    net/json_read.h net/json_read.cpp
    net/reply_envelope.h
    net/reply_reader.h net/reply_reader.cpp
    net/request_pipeline.h net/request_pipeline.cpp
    net/session_store.h net/session_store.cpp
    net/session_token_holder.h
    net/startup_storage.h net/startup_storage.cpp
    net/sync_queue_manager.h net/sync_queue_manager.cpp
    net/sync_task.h net/sync_task.cpp
    net/url_paths.h net/url_paths.cpp
)
