# Small real disks for the tests of full and read-only disks: tmpfs mounts in
# a mount namespace of the script's own, so that nothing outside it sees
# them and they go when it ends. Sourced first, before anything is started.

# Runs the script again in a mount namespace of its own (root's, or a user
# namespace where the kernel lets a user make one), with its arguments:
# enter_mount_namespace "$@". Where neither can be made, it returns, and
# OMBRASTRO_MOUNT_NAMESPACE is "none"; inside the namespace it is "1".
enter_mount_namespace() {
    [[ -z ${OMBRASTRO_MOUNT_NAMESPACE:-} ]] || return 0
    export OMBRASTRO_MOUNT_NAMESPACE=none
    local flags
    for flags in -m -rm; do
        if unshare "$flags" --propagation private true 2>/dev/null; then
            OMBRASTRO_MOUNT_NAMESPACE=1 exec unshare "$flags" --propagation private "$0" "$@"
        fi
    done
}

# A fresh disk of 16 KiB on the folder $1, over whatever was there.
mount_small_disk() {
    umount "$1" 2>/dev/null || true
    mount -t tmpfs -o size=16k,mode=0755 ombrastro-test "$1" || fail "cannot mount a tmpfs on $1"
}

# Fills the disk of the folder $1 with the file riempitivo.
fill_disk() {
    dd if=/dev/zero of="$1/riempitivo" bs=1k 2>/dev/null && fail "the disk did not fill"
    (($(stat -f -c %a "$1") == 0)) || fail "the disk has room left after filling it"
}
