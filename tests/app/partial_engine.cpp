// A library named like the engine that exports only ktfinit, for the binding test.
extern "C" __attribute__((visibility("default"))) int ktfinit(void)
{
    return 0;
}
