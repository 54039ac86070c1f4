# Build speed. Compiling, not testing, is what a build spends its time on, and most of a file's
# compile time goes into the Qt, GoogleTest and standard headers it includes and the templates they
# instantiate. So:
# - every target precompiles the heavy headers its sources share (korvex_precompile);
# - each test program is compiled as a unity build: its sources in batches, one compiler run per
#   batch, so the headers are read and their templates instantiated once per batch (korvex_unity);
# - mold links when it is installed, ccache caches compiles when it is installed.
# None of this changes a flag that decides what the code does: warnings, sanitizers and optimisation
# stay as each configuration sets them.

find_program(KORVEX_CCACHE ccache)
if(KORVEX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # Precompiled headers are cached only when ccache ignores their time stamps and __DATE__ macros.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${KORVEX_CCACHE})
endif()

find_program(KORVEX_MOLD mold)
if(KORVEX_MOLD)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fuse-ld=mold)
    check_cxx_source_compiles("int main() { return 0; }" KORVEX_LINKS_WITH_MOLD)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(KORVEX_LINKS_WITH_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()

# Headers nearly every source of the core includes.
set(KORVEX_PCH_CORE <QByteArray> <QString> <QStringList> <QList> <QHash> <QFile> <QDir> <QFileInfo>
    <algorithm> <array> <chrono> <cstdint> <functional> <map> <memory> <optional> <string> <vector>)
# The GUI library's drawing and window headers on top.
set(KORVEX_PCH_GUI ${KORVEX_PCH_CORE} <QImage> <QPainter> <QColor> <QFont> <QWidget> <QTimer>
    <QPointer> <QMouseEvent> <QKeyEvent> <QApplication>)

# Precompiles the headers of a kind (CORE or GUI) for a target, plus GoogleTest for test programs.
function(korvex_precompile target kind)
    set(headers ${KORVEX_PCH_${kind}})
    if(ARGN STREQUAL "TEST")
        list(APPEND headers <gtest/gtest.h> <QTemporaryDir> <QCoreApplication>)
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# Compiles a test program in batches of its sources. Names private to a test file live in an unnamed
# namespace, so two files of one batch that chose the same name fail to compile: they never merge
# silently. A file that must stay alone sets SKIP_UNITY_BUILD_INCLUSION.
function(korvex_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
endfunction()
