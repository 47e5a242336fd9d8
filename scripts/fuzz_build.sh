# Builds the libFuzzer target over the form model into build/fuzz. Sourced by the
# fuzz scripts; sets FUZZ_TARGET to the built binary.
. scripts/deps.sh
install_missing clang libclang-rt-dev cmake make libicu-dev

CXX=clang++ cmake -S . -B build/fuzz -DCONVERTER_FUZZ=ON -DCONVERTER_WINDOW=OFF \
    -DCONVERTER_TESTS=OFF -DCONVERTER_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(nproc)" >/dev/null
FUZZ_TARGET=build/fuzz/tests/fuzz/form_fuzz
