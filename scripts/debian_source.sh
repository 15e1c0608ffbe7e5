# Sourced by the setup scripts: fetches Debian source packages into the machine's cache through
# an apt source list of the project's own (the machine's deb entries turned into deb-src), with
# apt state folders of its own, so the machine's apt configuration is never touched.
#   debian_source PACKAGE    prints the folder of the unpacked source (fetched once)

UNICYCLE_CACHE=${UNICYCLE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/unicycle}
DEBIAN_SOURCE_DIR=$UNICYCLE_CACHE/debian-source

# The machine's deb lines (one-line and deb822 files) as deb-src lines of our own list.
debian_source_list() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && uris != "")
                    printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n%s\n\n", uris, suites, comps, signed
                types = uris = suites = comps = signed = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
            /^Signed-By:/ { signed = $0 }
            END { flush() }
        ' "$file"
    done
}

debian_source_apt() {
    local apt_dir=$DEBIAN_SOURCE_DIR/apt
    apt-get -q -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State="$apt_dir/state" -o Dir::Cache="$apt_dir/cache" \
        -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

debian_source_update() {
    local apt_dir=$DEBIAN_SOURCE_DIR/apt
    [[ -f $apt_dir/updated ]] && return 0
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
    # deb822 entries need a .sources file, one-line entries a .list file.
    debian_source_list | grep -v '^deb-src' >"$apt_dir/sources.list.d/unicycle.sources" || true
    debian_source_list | grep '^deb-src' >"$apt_dir/sources.list.d/unicycle.list" || true
    debian_source_apt update >/dev/null
    touch "$apt_dir/updated"
}

debian_source() {
    local package=$1 dir=$DEBIAN_SOURCE_DIR/$1
    if [[ ! -f $dir/.unpacked ]]; then
        debian_source_update
        rm -rf "$dir"
        mkdir -p "$dir"
        (cd "$dir" && debian_source_apt source "$package" >/dev/null 2>&1) || {
            echo "setup: apt-get source $package failed" >&2
            return 1
        }
        touch "$dir/.unpacked"
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}
