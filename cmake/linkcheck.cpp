// Links one program library whole with only those below it: the link fails, naming the
// symbol, when the library calls up into a library above it.
int main()
{
    return 0;
}
