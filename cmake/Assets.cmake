# Copies the brand assets and the Cairo font family into data/ beside the
# program. The fonts are fetched by scripts/setup into <build>/fonts/cairo.
file(GLOB ORVANE_LOGO_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/logos/*")
file(GLOB ORVANE_FONT_FILES CONFIGURE_DEPENDS "${CMAKE_BINARY_DIR}/fonts/cairo/*.ttf")
if(NOT ORVANE_FONT_FILES)
    message(WARNING "Cairo font not found in ${CMAKE_BINARY_DIR}/fonts/cairo: run scripts/setup; the fallback fonts are used")
endif()

set(_asset_outputs)
foreach(file IN LISTS ORVANE_LOGO_FILES)
    get_filename_component(name "${file}" NAME)
    set(out "${ORVANE_DATA_DIR}/assets/logos/${name}")
    add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${out}"
                       DEPENDS "${file}" VERBATIM)
    list(APPEND _asset_outputs "${out}")
endforeach()
foreach(file IN LISTS ORVANE_FONT_FILES)
    get_filename_component(name "${file}" NAME)
    set(out "${ORVANE_DATA_DIR}/fonts/${name}")
    add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy_if_different "${file}" "${out}"
                       DEPENDS "${file}" VERBATIM)
    list(APPEND _asset_outputs "${out}")
endforeach()
add_custom_target(orvane_assets ALL DEPENDS ${_asset_outputs})
