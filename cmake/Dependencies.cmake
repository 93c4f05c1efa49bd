# Every third-party library the project uses, as imported targets under mf::.
# scripts/setup.sh installs the matching Debian packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GMPXX REQUIRED IMPORTED_TARGET gmpxx gmp)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
# FFmpeg's demuxers and codecs: the video player reads clips with them, tools/videogen writes them.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(box2d REQUIRED)

add_library(mf_gmp INTERFACE)
target_link_libraries(mf_gmp INTERFACE PkgConfig::GMPXX)
add_library(mf::gmp ALIAS mf_gmp)

add_library(mf_lua INTERFACE)
target_link_libraries(mf_lua INTERFACE PkgConfig::LUA)
add_library(mf::lua ALIAS mf_lua)

add_library(mf_sodium INTERFACE)
target_link_libraries(mf_sodium INTERFACE PkgConfig::SODIUM)
add_library(mf::sodium ALIAS mf_sodium)

add_library(mf_ffmpeg INTERFACE)
target_link_libraries(mf_ffmpeg INTERFACE PkgConfig::FFMPEG)
add_library(mf::ffmpeg ALIAS mf_ffmpeg)
# The engine only needs FFmpeg's headers: the video player loads the libraries at its first clip.
add_library(mf_ffmpeg_headers INTERFACE)
target_include_directories(mf_ffmpeg_headers INTERFACE $<TARGET_PROPERTY:PkgConfig::FFMPEG,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(mf_ffmpeg_headers INTERFACE ${CMAKE_DL_LIBS})
add_library(mf::ffmpeg_headers ALIAS mf_ffmpeg_headers)

add_library(mf_bullet INTERFACE)
target_link_libraries(mf_bullet INTERFACE PkgConfig::BULLET)
add_library(mf::bullet ALIAS mf_bullet)

# Recast/Detour ships headers and libraries without a package file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(mf_recast INTERFACE)
target_include_directories(mf_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(mf_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
add_library(mf::recast ALIAS mf_recast)

# Debian ships cpp-httplib as a compiled library (with OpenSSL); its package file carries the
# defines the library was built with, which the header's class layout depends on.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(mf_httplib INTERFACE)
target_link_libraries(mf_httplib INTERFACE PkgConfig::HTTPLIB PkgConfig::OPENSSL Threads::Threads)
add_library(mf::httplib ALIAS mf_httplib)

find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(mf_asio INTERFACE)
target_include_directories(mf_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(mf_asio INTERFACE ASIO_STANDALONE)
target_link_libraries(mf_asio INTERFACE Threads::Threads)
add_library(mf::asio ALIAS mf_asio)

find_path(CSV_INCLUDE_DIR csv.h)
find_library(CSV_LIB csv)

if(MORVENFOLD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(MORVENFOLD_BENCH)
  find_package(benchmark REQUIRED)
endif()
