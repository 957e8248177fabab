# Copies the brand assets and the Cairo font family into data/ beside the
# program. The fonts are fetched by scripts/setup into assets/fonts/cairo of
# the source tree (not committed), so every build directory finds them.
file(GLOB ORVANE_LOGO_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/logos/*")
set(ORVANE_CAIRO_DIR "${CMAKE_SOURCE_DIR}/assets/fonts/cairo")
file(GLOB ORVANE_FONT_FILES CONFIGURE_DEPENDS "${ORVANE_CAIRO_DIR}/*.ttf")
if(NOT ORVANE_FONT_FILES)
    message(FATAL_ERROR "The Cairo font is missing from ${ORVANE_CAIRO_DIR}: run scripts/setup")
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
# The icon font (Apache 2.0) comes from the Debian package
# fonts-material-design-icons-iconfont that scripts/setup installs.
set(ORVANE_ICON_FONT "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf")
if(EXISTS "${ORVANE_ICON_FONT}")
    set(out "${ORVANE_DATA_DIR}/fonts/icons/MaterialIcons-Regular.ttf")
    add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ORVANE_ICON_FONT}" "${out}"
                       DEPENDS "${ORVANE_ICON_FONT}" VERBATIM)
    list(APPEND _asset_outputs "${out}")
else()
    message(WARNING "Icon font not found at ${ORVANE_ICON_FONT}: run scripts/setup")
endif()
add_custom_target(orvane_assets ALL DEPENDS ${_asset_outputs})
