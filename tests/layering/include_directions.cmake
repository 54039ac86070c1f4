# Checks that every quoted project include goes in an allowed direction between the top folders.
# Run as: cmake -DSOURCE_DIR=<repo> -P include_directions.cmake
# Each rule names a folder (a gui/ subfolder has a rule of its own: it belongs to the GUI library)
# and what its files may include besides their own folder: whole folders, or single headers where a
# folder may use just one thing of another.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# folder | allowed folders and headers (';' separated, escaped as ',')
set(KORVEX_INCLUDE_RULES
    "timing|"
    "settings|"
    "macros|settings"
    "device|settings,macros,timing"
    "app|device,settings,macros,timing"
    # Per-application profiles: the rules, the matcher, the process scan and the watcher.
    "autoprofile|settings,timing"
    # The switch's own part of the window: the tray item, the switch made through the window's hooks.
    "autoprofile/gui|autoprofile,settings,timing"
    # The simulated mouse and the Linux layer implement the device layer's HidBackend. The simulated
    # mouse's flash leaves the factory with the sample images' contents.
    "sim|device,firmware/sample_images.h"
    "platform|device"
    # The mouse the programs run on: the factory over both backends, its options and its trace.
    "backend|app,device,sim,platform"
    # Firmware, pairing and the update check sit on the device layer; their dialogs on the controls.
    "firmware|device,settings,timing"
    "firmware/gui|firmware,device,settings,timing,ui,app/section_layout.h,app/device_stack.h,settings/gui/text_notice.h"
    # The controls know no model: their callers hand them texts and fonts. The lifetime token is the
    # one header below them they share with the core.
    "ui|timing/lifetime_token.h"
    # Dialog parts of a subsystem sit on the windowless controls.
    "macros/gui|macros,settings,ui,device/roles/write_scheduler.h,platform/key_codes.h,settings/gui/text_notice.h"
    # Profile management runs its chosen action on a timer, a moment after the popups have gone.
    "settings/gui|settings,ui,device/roles/write_scheduler.h,timing/timer.h"
    "device/gui|device,settings,macros,timing,ui"
    # The window's sections and hosts sit on the skin framework and the model.
    "pages|app,device,settings,macros,timing,ui"
    # The window program's assembly: everything, the Linux layer and the simulated mouse included.
    "shell|app,backend,autoprofile,autoprofile/gui,device,settings,settings/gui,macros,macros/gui,timing,ui,pages,platform,sim,firmware,firmware/gui"
)

set(KORVEX_CHECKED_FOLDERS)
foreach(rule IN LISTS KORVEX_INCLUDE_RULES)
    string(REPLACE "|" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(LENGTH parts count)
    set(allowed "")
    if(count GREATER 1)
        list(GET parts 1 allowed)
        string(REPLACE "," ";" allowed "${allowed}")
    endif()
    set(ALLOWED_${folder} ${folder} ${allowed})
    list(APPEND KORVEX_CHECKED_FOLDERS ${folder})
endforeach()

set(slips "")
foreach(folder IN LISTS KORVEX_CHECKED_FOLDERS)
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
        continue()
    endif()
    # Files in the folder and its subfolders; a subfolder with its own rule is checked under that
    # rule.
    file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    foreach(path IN LISTS files)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${path}")
        set(own_rule FALSE)
        foreach(other IN LISTS KORVEX_CHECKED_FOLDERS)
            string(FIND "${other}" "${folder}/" at)
            string(FIND "${relative}" "${other}/" inside)
            if(at EQUAL 0 AND inside EQUAL 0)
                set(own_rule TRUE)
            endif()
        endforeach()
        if(own_rule)
            continue()
        endif()
        file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" target "${line}")
            set(ok FALSE)
            foreach(allowed IN LISTS ALLOWED_${folder})
                if(allowed MATCHES "\\.h$")
                    # A single header: only that file.
                    if(target STREQUAL allowed)
                        set(ok TRUE)
                    endif()
                else()
                    string(LENGTH "${allowed}/" prefix_length)
                    string(SUBSTRING "${target}" 0 ${prefix_length} prefix)
                    # A whole folder, but not one of its gui/ subfolders.
                    if(prefix STREQUAL "${allowed}/" AND NOT target MATCHES "^${allowed}/gui/")
                        set(ok TRUE)
                    endif()
                endif()
            endforeach()
            if(NOT ok)
                file(RELATIVE_PATH shown "${SOURCE_DIR}" "${path}")
                list(APPEND slips "${shown} includes \"${target}\"")
            endif()
        endforeach()
    endforeach()
endforeach()

if(slips)
    list(JOIN slips "\n  " text)
    message(FATAL_ERROR "Includes against the layer directions:\n  ${text}")
endif()
message(STATUS "Include directions hold")
