// Only makes a header family's precompiled header; never run.
int main()
{
    return 0;
}
