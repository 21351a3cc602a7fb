/* evar.cmd: where the directory picker starts for a name the user typed.
   Expands a leading "~" (the home directory) and environment variables
   written as $NAME, ${NAME} or %NAME% in the argument and returns the result.
   A variable that is not set expands to nothing; a "$" or "%" that does not
   start a variable stays as it is. Nothing in the text is ever run. */
name = arg(1)
out = ''
i = 1
if left(name, 1) = '~' & (length(name) = 1 | substr(name, 2, 1) = '/') then do
  out = EnvValue('HOME')
  i = 2
end
do while i <= length(name)
  c = substr(name, i, 1)
  if c = '$' & substr(name, i + 1, 1) = '{' then do
    j = pos('}', name, i + 2)
    if j > 0 then do
      var = substr(name, i + 2, j - i - 2)
      if IsVarName(var) then do
        out = out || EnvValue(var)
        i = j + 1
        iterate
      end
    end
  end
  else if c = '$' then do
    n = NameLength(substr(name, i + 1))
    if n > 0 then do
      out = out || EnvValue(substr(name, i + 1, n))
      i = i + 1 + n
      iterate
    end
  end
  else if c = '%' then do
    j = pos('%', name, i + 1)
    if j > 0 then do
      var = substr(name, i + 1, j - i - 1)
      if IsVarName(var) then do
        out = out || EnvValue(var)
        i = j + 1
        iterate
      end
    end
  end
  out = out || c
  i = i + 1
end
return out

/* The length of the variable name at the start of text, 0 when none. */
NameLength: procedure
  parse arg text
  if text = '' | verify(left(text, 1), NameStart()) > 0 then return 0
  n = verify(text, NameStart() || '0123456789')
  if n = 0 then return length(text)
  return n - 1

IsVarName: procedure
  parse arg var
  return var \= '' & NameLength(var) = length(var)

NameStart: procedure
  return 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_'

EnvValue: procedure
  parse arg var
  return value(var, , 'ENVIRONMENT')
