# The same arithmetic on every CPU: a ride must give the same trace on the desktop and on a
# phone. Compilers for ARM fuse a multiply and an add into one instruction that rounds once
# (x86_64 without -mfma has none), which moves Box2D's bodies by a last bit that grows over a
# ride; fast-math would reorder sums. Every target, ours and Box2D, takes these.
include_guard(GLOBAL)
set(UNICYCLE_FLOAT_OPTIONS -ffp-contract=off -fno-fast-math)
add_compile_options(${UNICYCLE_FLOAT_OPTIONS})
