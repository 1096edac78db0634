#!/usr/bin/env bash
# Builds the Debian package as `make deb` does and holds it to lintian --pedantic: any error,
# warning or pedantic finding whose tag docs/packaging.md does not list (with its reason) fails.
# Then what a packager checks by hand: the programs in /usr/games, compressed manual pages, the
# machine-readable copyright file, a changelog whose newest version is the program's, a maintainer
# with an address, and a desktop entry and metainfo that validate as installed.
set -u
bin="$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
fail() {
  echo "FAIL: $*"
  exit 1
}
for tool in lintian dpkg-deb desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (make deps installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The outer make's job server does not reach through CTest; half the cores leave room for the
# tests that run beside this one.
unset MAKEFLAGS MFLAGS MAKELEVEL
export CMAKE_BUILD_PARALLEL_LEVEL=$((($(nproc) + 1) / 2))
make -C "$src" deb >"$work/deb.log" 2>&1 || { tail -40 "$work/deb.log"; fail "make deb"; }
version=$("$bin" --version | sed -n 's/^hexmire //p')
deb="$src/build/package/hexmire_${version}_amd64.deb"
[ -s "$deb" ] || fail "make deb made no $deb"

# lintian: every finding's tag must be in the table of docs/packaging.md, E, W and P alike.
allowed=$(sed -n 's/^| `\([a-z0-9-]*\)` | [EWIP] |.*/\1/p' "$src/docs/packaging.md")
[ -n "$allowed" ] || fail "docs/packaging.md lists no lintian tag (its table is not where the test looks)"
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1
code=$?
cat "$work/lintian.txt"
# lintian exits 2 when it could not check at all; 1 for findings, which the table decides on.
[ "$code" -le 1 ] || fail "lintian could not check the package (exit $code)"
unlisted=0
while read -r level tag _; do
  case "$level" in E: | W: | P:) ;; *) continue ;; esac
  grep -qxF -- "$tag" <<<"$allowed" || {
    echo "unlisted: $level $tag"
    unlisted=1
  }
done < <(sed -n 's/^\([EWIP]:\) hexmire[^:]*: \([a-z0-9-]*\).*/\1 \2/p' "$work/lintian.txt")
[ "$unlisted" = 0 ] || fail "lintian found what docs/packaging.md does not list"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
field Maintainer | grep -Eq '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "maintainer '$(field Maintainer)' has no address"
field Description | awk 'length > 80 { bad = 1 } END { exit bad }' || fail "a description line is longer than 80 columns"

# The files, as installed.
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x"
for f in usr/games/hexmire usr/games/hexmire-headless usr/share/man/man6/hexmire.6.gz \
  usr/share/man/man6/hexmire-headless.6.gz usr/share/doc/hexmire/copyright usr/share/doc/hexmire/changelog.gz; do
  [ -s "$root/$f" ] || fail "$f is not in the package"
done
[ -e "$root/usr/bin" ] && fail "the package has programs in /usr/bin"
head -1 "$root/usr/share/doc/hexmire/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
newest=$(zcat "$root/usr/share/doc/hexmire/changelog.gz" | sed -n '1s/^hexmire (\([^)]*\)).*/\1/p')
[ "$newest" = "$version" ] || fail "the changelog's newest entry is '$newest', the program is $version"
[ "$(field Version)" = "$version" ] || fail "the package's version is $(field Version), the program's $version"
id=io.hexmire.Hexmire
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
echo ok
