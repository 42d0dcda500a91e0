# What Debian's hardened packages are built with (dpkg-buildflags, hardening=+all): fortified
# libc calls, the strong stack protector, position-independent programs and a read-only,
# eagerly bound relocation table. The sanitizer and fuzzing trees leave it out: their run time
# replaces the same libc calls, and a fortified call would hide an overflow from AddressSanitizer.
if(NOT KIRO_HARDEN OR KIRO_SANITIZE OR KIRO_TSAN OR KIRO_FUZZ)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Fortification needs the optimiser; unoptimised it only warns.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
  "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)
