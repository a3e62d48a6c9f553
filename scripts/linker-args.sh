# Sourced by the CI build scripts: sets linker_args to the CMake arguments that link with lld when
# it is installed (it links the many test programs several times faster than the default linker),
# and to nothing otherwise.
linker_args=()
if command -v ld.lld >/dev/null 2>&1; then
  linker_args=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
               -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
fi
