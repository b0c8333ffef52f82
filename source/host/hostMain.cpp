// The executable's entry on Linux.

int main()
{
   return 0;
}
