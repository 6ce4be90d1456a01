#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a user finds there: both
# programs (the packer stripped and working), both manuals through man, the guide's text
# and page, and the packer's bash completion.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in selfdoc selfdoc-pack; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing"
done
if readelf -S "$prefix/bin/selfdoc-pack" | grep -q '\.symtab'; then
    fail "selfdoc-pack is installed with its symbol table"
fi
printf 'one line\n' >"$prefix/one.txt"
"$prefix/bin/selfdoc-pack" -o "$prefix/one" "$prefix/one.txt" || fail "the installed packer fails"
[ "$("$prefix/one" | cat)" = "one line" ] || fail "the installed packer's program does not show its text"

if command -v scdoc >/dev/null && command -v man >/dev/null; then
    for page in selfdoc selfdoc-pack; do
        file="$prefix/share/man/man1/$page.1"
        [ -f "$file" ] || fail "share/man/man1/$page.1 is missing"
        MANPAGER=cat man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l cannot read $page.1"
        MANPAGER=cat man -M "$prefix/share/man" "$page" 2>/dev/null | grep -q "$page - " ||
            fail "man does not find $page in the prefix"
    done
else
    echo "install: scdoc or man missing, manuals not checked"
fi

[ -f "$prefix/share/doc/selfdoc/guide.txt" ] || fail "the guide's text is missing"
if [ -f "$build/selfdoc.html" ]; then
    [ -f "$prefix/share/doc/selfdoc/selfdoc.html" ] || fail "the guide's page is missing"
fi

completion="$prefix/share/bash-completion/completions/selfdoc-pack"
[ -f "$completion" ] || fail "the bash completion is missing"
words=$(bash -c 'source "$1"; COMP_WORDS=(selfdoc-pack --enc); COMP_CWORD=1; _selfdoc_pack
                 printf "%s\n" "${COMPREPLY[@]}"' _ "$completion")
[ "$words" = "--encoding" ] || fail "completing --enc gives '$words'"
echo "install: all found"
