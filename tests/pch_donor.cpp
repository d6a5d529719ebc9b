// Builds the precompiled header that the test programs of its kind reuse.
int main()
{
    return 0;
}
