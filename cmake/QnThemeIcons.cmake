# Pictures of the icon theme that build.sh installs, compiled into the program as numbered
# resources.
set(QN_ICON_THEME_DIR "/usr/share/icons/Adwaita" CACHE PATH "Icon theme the shared icon set is drawn from")

# qn_theme_icon_files(<out-var> <list-file> <size> <alias-folder>)
# Appends to <out-var> the theme's <size>-pixel pictures named in <list-file> (one theme name
# a line), each with the resource alias <alias-folder>/<nnn>.png numbered in the list's order.
# Each picture is copied into the build folder, so that one listed twice gets both numbers.
function(qn_theme_icon_files out listFile size aliasFolder)
    file(STRINGS "${listFile}" icons)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${listFile}")
    set(files ${${out}})
    set(number 0)
    foreach(icon IN LISTS icons)
        set(file "${QN_ICON_THEME_DIR}/${size}x${size}/${icon}.png")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "Icon ${icon} at ${size} pixels is missing: ${file} (is the icon theme installed?)")
        endif()
        string(LENGTH "${number}" digits)
        if(digits EQUAL 1)
            set(name "00${number}")
        elseif(digits EQUAL 2)
            set(name "0${number}")
        else()
            set(name "${number}")
        endif()
        set(copy "${CMAKE_CURRENT_BINARY_DIR}/${aliasFolder}/${name}.png")
        configure_file("${file}" "${copy}" COPYONLY)
        set_source_files_properties("${copy}" PROPERTIES QT_RESOURCE_ALIAS "${aliasFolder}/${name}.png")
        list(APPEND files "${copy}")
        math(EXPR number "${number} + 1")
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()
